/*
 * Builds the field chooser tree and turns its checks into marks on the shared print templates that
 * the custom view reads. Groups() holds one table per record kind, pairing each field label with a
 * Marker that writes a non-blank text or true into that field of the matching PrintTemplates
 * record. build adds the root and then the groups in table order; a check on a field node runs its
 * Marker, while a check on a group node copies the group's state to its fields' boxes.
 * TreePrintTemplates creates the templates on first use, and ResetTreeViewerGlobals drops them, so
 * the next use starts from a new default object.
 */
#include "tree_viewer/field_chooser.h"

#include "common/text_utils.h"
#include "tree_viewer/image_list.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_keys.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>
#include <vector>

namespace ff {

namespace {

// Created by TreePrintTemplates on first use and dropped by ResetTreeViewerGlobals.
std::unique_ptr<PrintTemplates> gTemplates;

using Marker = std::function<void(PrintTemplates&)>;

// A text-like field takes the mark text and a flag becomes true; none of these overloads clears a
// field.
void SetMark(QString& field, const QString& text) { field = text; }
void SetMark(CellName& field, const QString& text) { field = text; }
void SetMark(bool& field, const QString&) { field = true; }
void SetMark(LazyInnerHtml& field, const QString& text) { field = text; }
void SetMark(BoxText& field, const QString& text) { field = text; }

// Marks one field of one template; text fields take `text`.
template <class Record, class Field>
Marker Mark(Record PrintTemplates::*record, Field Record::*field, const char* text = "PRINT")
{
    // Reaches (t.*record).*field, e.g. Mark(w, &webcell::Name) sets
    // TreePrintTemplates().WebCellPrint.Name to "PRINT"; any non-blank text counts as chosen.
    return [=](PrintTemplates& t) { SetMark(t.*record.*field, QString::fromLatin1(text)); };
}

// The same for a text field set through its setter.
template <class Record>
Marker Mark(Record PrintTemplates::*record, void (Record::*set)(const QString&), const char* text = "PRINT")
{
    // For fields written only through a setter, such as webcell::setAlign.
    return [=](PrintTemplates& t) { ((t.*record).*set)(QString::fromLatin1(text)); };
}

struct ChoiceField {
    const char* text;
    Marker mark; // empty: the node marks nothing
};

struct ChoiceGroup {
    // Key of the group node under the root.
    QString key;
    // The group node's label; GroupOfText matches a checked field's parent against it.
    const char* text;
    const char* image; // "" for none
    // Field node keys are prefix + a running count, e.g. "DATACELLKEY3".
    const char* prefix;
    std::vector<ChoiceField> fields;
};

// Both profile groups share this list, each bound to its own template record.
std::vector<ChoiceField> ProfileFields(ProfileCell PrintTemplates::*t)
{
    return {{"NAME", Mark(t, &ProfileCell::Name)},         {"BOLD", Mark(t, &ProfileCell::Bold)},
            {"FONTFACE", Mark(t, &ProfileCell::FontFace)}, {"FONTSIZE", Mark(t, &ProfileCell::FontSize)},
            {"BGCOLOR", Mark(t, &ProfileCell::BGColor)},   {"FGCOLOR", Mark(t, &ProfileCell::FGColor)},
            {"ENABLED", Mark(t, &ProfileCell::Enabled)},   {"CELLTYPE", Mark(t, &ProfileCell::Celltype)}};
}

const std::vector<ChoiceGroup>& Groups()
{
    // Built once on the first call. The vector's order is the index addGroup uses: 0 web cells, 1
    // prompt profiles, 2 data profiles, 3 prompt cells, 4 data cells, 5 report cells, 6 rules, so
    // reordering the entries changes which FieldChooser method adds which group.
    static const std::vector<ChoiceGroup> groups = [] {
        const auto w = &PrintTemplates::WebCellPrint;
        const auto p = &PrintTemplates::PromptCellPrint;
        const auto d = &PrintTemplates::DataCellPrint;
        const auto o = &PrintTemplates::OrvCellPrint;
        const auto r = &PrintTemplates::RuleCellPrint;
        std::vector<ChoiceGroup> g;
        g.push_back({TreeKey(kWebCellGroup), "WEBCELL", "WEB", "WEBCELLKEY",
                     {{"NAME", Mark(w, &webcell::Name)},
                      {"ID", Mark(w, &webcell::id)},
                      {"UNIQUEID", Mark(w, &webcell::uniqueid)},
                      {"ALIGN", Mark(w, &webcell::setAlign)},
                      {"BOLD", Mark(w, &webcell::Bold)},
                      {"FONTFACE", Mark(w, &webcell::setFontFace)},
                      {"FONTSIZE", Mark(w, &webcell::setFontSize)},
                      {"BGCOLOR", Mark(w, &webcell::setBGColor)},
                      {"FGCOLOR", Mark(w, &webcell::setFGColor)},
                      {"ORIGINALBGCOLOR", Mark(w, &webcell::setOriginalBgColor)},
                      {"ORIGINALFGCOLOR", Mark(w, &webcell::setOriginalFgColor)},
                      {"DATA", Mark(w, &webcell::Data)},
                      {"DATARULESAPPLIED", Mark(w, &webcell::DataRulesApplied)},
                      {"URL", Mark(w, &webcell::setUrl)},
                      {"TITLE", Mark(w, &webcell::setTitle)},
                      {"INDEX", Mark(w, &webcell::Index)},
                      {"DATAOFFSET", Mark(w, &webcell::setDataOffset)},
                      {"BreakText", Mark(w, &webcell::BreakText)},
                      {"DIVLEFT", Mark(w, &webcell::divleft)},
                      {"DIVTOP", Mark(w, &webcell::divtop)},
                      {"DIVHEIGHT", Mark(w, &webcell::divheight)},
                      {"DIVWIDTH", Mark(w, &webcell::divwidth)},
                      {"DIVFONTFAMILY", {}},
                      {"CELLTYPE", Mark(w, &webcell::setCelltype)}}});
        g.push_back({QStringLiteral("PROFILEPROMPTCELLS"), "PROFILEPROMPTCELL", "", "PROFILEPROMPTCELLKEY",
                     ProfileFields(&PrintTemplates::ProfilePromptCellPrint)});
        g.push_back({QStringLiteral("PROFILEDATACELLS"), "PROFILEDATACELL", "DATAPROFILE", "PROFILEDATACELLKEY",
                     ProfileFields(&PrintTemplates::ProfileDataCellPrint)});
        g.push_back({QStringLiteral("PROMPTCELLS"), "PROMPTCELL", "PROMPT", "PROMPTCELLKEY",
                     {{"NAME", Mark(p, &PromptCell::Name)},
                      {"ID", Mark(p, &PromptCell::id)},
                      {"INDEX", Mark(p, &PromptCell::Index)},
                      {"DEFAULT", {}}, // a prompt has no such field
                      {"BOLD", Mark(p, &PromptCell::Bold)},
                      {"FGCOLOR", Mark(p, &PromptCell::FGColor)},
                      {"BGCOLOR", Mark(p, &PromptCell::BGColor)},
                      {"FONTFACE", Mark(p, &PromptCell::FontFace)},
                      {"FONTSIZE", Mark(p, &PromptCell::FontSize)},
                      {"ENABLED", Mark(p, &PromptCell::Enabled)},
                      {"DATA", Mark(p, &PromptCell::Data)},
                      {"DATARULESAPPLIED", Mark(p, &PromptCell::DataRulesApplied)},
                      {"BREAKTEXT", Mark(p, &PromptCell::BreakText)},
                      {"CELLTYPE", Mark(p, &PromptCell::Celltype)},
                      {"DATAID", Mark(p, &PromptCell::DataId)},
                      {"DATATEXT", Mark(p, &PromptCell::DataText)}}});
        g.push_back({QStringLiteral("DATACELLS"), "DATACELL", "DATA", "DATACELLKEY",
                     {{"NAME", Mark(d, &datacell::Name)},
                      {"INDEX", Mark(d, &datacell::Index)},
                      {"ID", Mark(d, &datacell::id)},
                      {"DATA", Mark(d, &datacell::Data)},
                      {"DATARULESAPPLIED", Mark(d, &datacell::DataRulesApplied)},
                      {"TARGETFIELD", Mark(d, &datacell::TargetField)},
                      {"TARGETTYPE", Mark(d, &datacell::TargetType)},
                      {"KEY", Mark(d, &datacell::Key)},
                      {"DEFAULT", Mark(d, &datacell::Default)},
                      {"ENABLED", Mark(d, &datacell::Enabled)},
                      {"DATAINDEX", Mark(d, &datacell::DataIndex)},
                      {"PROMPTCELLNAME", Mark(d, &datacell::PromptCellName)},
                      {"BREAKTEXT", Mark(d, &datacell::BreakText)},
                      {"CELLTYPE", Mark(d, &datacell::Celltype)}}});
        g.push_back({QStringLiteral("ORVCELLS"), "ORVCELL", "VRN", "ORVCELLKEY",
                     {{"NAME", Mark(o, &orvcell::Name)},
                      {"PROMPTCELLNAME", Mark(o, &orvcell::PromptCellName)},
                      {"INDEX", Mark(o, &orvcell::Index)},
                      {"ID", Mark(o, &orvcell::id)},
                      {"DATA", Mark(o, &orvcell::Data)},
                      {"DATARULESAPPLIED", Mark(o, &orvcell::DataRulesApplied)},
                      {"TARGETFIELD", Mark(o, &orvcell::TargetField)},
                      {"TARGETTYPE", Mark(o, &orvcell::TargetType)},
                      {"ENABLED", Mark(o, &orvcell::Enabled)},
                      {"BREAKTEXT", Mark(o, &orvcell::BreakText)},
                      {"DESCRIPTION", Mark(o, &orvcell::Description)},
                      {"ORVCELL", Mark(o, &orvcell::orvcell)},
                      {"ORVROW", Mark(o, &orvcell::OrvRow)},
                      {"HOFFSET", Mark(o, &orvcell::HOffset)},
                      {"DEFAULT", Mark(o, &orvcell::Default)},
                      {"CELLTYPE", Mark(o, &orvcell::Celltype)}}});
        // The rule group marks with "True" instead of "PRINT"; IsFieldChosen treats both alike, as
        // non-blank text.
        g.push_back({QStringLiteral("RULECELLS"), "RULECELL", "", "RULECELLKEY",
                     {{"NAME", Mark(r, &Rule::Name, "True")},
                      {"DESCRIPTION", Mark(r, &Rule::Description, "True")},
                      {"RULETYPE", Mark(r, &Rule::ruletype, "True")},
                      {"REGEXP", Mark(r, &Rule::regexp, "True")},
                      {"PARAMETER1", Mark(r, &Rule::Parameter1, "True")},
                      {"PARAMETER2", Mark(r, &Rule::Parameter2, "True")},
                      {"PARAMETERMEMO", Mark(r, &Rule::ParameterMemo, "True")},
                      {"REGREPLACE", Mark(r, &Rule::RegReplace, "True")}}});
        return g;
    }();
    return groups;
}

const ChoiceGroup* GroupOfText(const QString& text)
{
    // Exact match on the group label; null when no group has it.
    for (const ChoiceGroup& g : Groups())
        if (text == QLatin1String(g.text))
            return &g;
    return nullptr;
}

} // namespace

PrintTemplates& TreePrintTemplates()
{
    // Every reader and writer shares this one object until it is reset.
    if (!gTemplates)
        gTemplates = std::make_unique<PrintTemplates>();
    return *gTemplates;
}

// The next TreePrintTemplates call then builds a new default object, so all marks are dropped.
void ResetTreeViewerGlobals() { gTemplates.reset(); }

// Blank text counts as unchosen: "  " is not chosen, "PRINT" is.
bool IsFieldChosen(const QString& value) { return !TrimBlanks(value).isEmpty(); }
bool IsFieldChosen(bool value) { return value; }

// Raises the counter first, so a counter at 0 gives "1".
QString NodeCounter(int& counter) { return Num(++counter); }

void FieldChooser::build()
{
    // Web cell choices go first because that step adds the root, which every other group is added
    // under.
    AddWebCellChoices();
    AddProfilePromptChoices();
    AddProfileDataChoices();
    AddPromptCellChoices();
    AddDataCellChoices();
    AddOrvCellChoices();
    AddRuleChoices();
}

void FieldChooser::AddWebCellChoices()
{
    tree_.setImageList(&FieldferryImages16());
    const QString root = QStringLiteral("FIELDFERRY");
    // Every box starts unchecked.
    if (const TreeAddResult r = tree_.addRoot(root, root, root, root))
        r.item->setCheckState(0, Qt::Unchecked);
    addGroup(0);
}
void FieldChooser::AddProfilePromptChoices() { addGroup(1); }
void FieldChooser::AddProfileDataChoices() { addGroup(2); }
void FieldChooser::AddPromptCellChoices() { addGroup(3); }
void FieldChooser::AddDataCellChoices() { addGroup(4); }
void FieldChooser::AddOrvCellChoices() { addGroup(5); }
void FieldChooser::AddRuleChoices() { addGroup(6); }

void FieldChooser::addGroup(int index)
{
    // index is a position in Groups(), 0 to 6.
    const ChoiceGroup& g = Groups()[std::size_t(index)];
    const QString image = QString::fromLatin1(g.image);
    // Added under the root's key, so without a root this fails and the group is left out.
    const TreeAddResult group =
        tree_.add(QStringLiteral("FIELDFERRY"), g.key, QString::fromLatin1(g.text), image, image);
    if (!group)
        return;
    group.item->setCheckState(0, Qt::Unchecked);
    tree_.setExpanded(group.item, true);
    // The count restarts per group, so each group's field keys run from prefix + "1".
    int counter = 0;
    for (const ChoiceField& f : g.fields) {
        const QString key = QString::fromLatin1(g.prefix) + NodeCounter(counter);
        // Field nodes with an empty Marker still get a box.
        if (const TreeAddResult node = tree_.addChild(group.item, key, QString::fromLatin1(f.text)))
            node.item->setCheckState(0, Qt::Unchecked);
    }
}

void FieldChooser::TVWWebCell_NodeCheck(QTreeWidgetItem* node)
{
    if (!node || !node->parent())
        return; // the root's box chooses nothing
    // Both texts go through UTrim before being compared with the group and field labels.
    const QString text = UTrim(node->text(0));
    const QString parentText = UTrim(node->parent()->text(0));
    // A child of the root is a group node, so its check is passed on to the group's fields.
    if (parentText == u"FIELDFERRY") {
        CheckGroupFields(text);
        return;
    }
    const ChoiceGroup* group = GroupOfText(parentText);
    if (!group)
        return;
    // The node's check state is not read: checking or unchecking a field node runs its Marker
    // either way, and a field with an empty Marker changes nothing.
    for (const ChoiceField& f : group->fields) {
        if (UTrim(QString::fromLatin1(f.text)) == text) {
            if (f.mark)
                f.mark(TreePrintTemplates());
            return;
        }
    }
}

void FieldChooser::CheckGroupFields(const QString& groupText)
{
    const QTreeWidgetItem* root = tree_.find(QStringLiteral("FIELDFERRY"));
    // Nothing to do before the root exists.
    if (!root)
        return;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* group = root->child(i);
        // Only the first group with this label is changed.
        if (UTrim(group->text(0)) != groupText)
            continue;
        // The fields' boxes follow without running the check handler.
        const QSignalBlocker quiet(tree_.widget());
        // Every field box takes the group box's state.
        const Qt::CheckState state = group->checkState(0);
        for (int j = 0; j < group->childCount(); ++j)
            group->child(j)->setCheckState(0, state);
        return;
    }
}

} // namespace ff
