// frmPromptCellDialog's rule pickers: for each kind of cell a strip of
// eight category images (imaPromptRule_0..7, imaDataRule_0..7,
// ImaOrvRule_0..7; an image checked shows its pressed picture) beside a
// stack of the eight category lists (lstPromptRuleCategory_0..7 ...), and
// the double-click editing of the three rule lists.

#include "editors/frm_prompt_cell_dialog.h"

#include "editors/editor_controls.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QBoxLayout>
#include <functional>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

namespace ff {

namespace {

struct CategoryLook {
    const char* file;
    const char* themeName;
    const char* caption;
};

const CategoryLook kCategoryLooks[kRuleCategoryCount] = {
    {"category_append.svg", "list-add", "Append"},
    {"category_remove.svg", "list-remove", "Remove"},
    {"category_replace.svg", "edit-find-replace", "Replace"},
    {"category_extract.svg", "edit-cut", "Extract"},
    {"category_case.svg", nullptr, "Case"},
    {"category_math.svg", "accessories-calculator", "Math"},
    {"category_misc.svg", nullptr, "Misc"},
    {"category_favorites.svg", "emblem-favorite", "Favorites"},
};

const char* const kImageNames[kRuleKindCount] = {"imaPromptRule", "imaDataRule", "ImaOrvRule"};
const char* const kListNames[kRuleKindCount] = {"lstPromptRuleCategory", "lstDataRuleCategory",
                                                "lstOrvRuleCategory"};

// Puts `beside` right of `frame` in the frame's own layout.
void PlaceRightOf(QFrame* frame, QWidget* beside)
{
    QWidget* parent = frame->parentWidget();
    auto* outer = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    QBoxLayout* holder = nullptr;
    int at = -1;
    // The frame may sit in a nested layout of its parent.
    std::function<void(QLayout*)> find = [&](QLayout* layout) {
        for (int i = 0; layout && i < layout->count() && at < 0; ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == frame) {
                holder = qobject_cast<QBoxLayout*>(layout);
                at = i;
            } else if (item->layout()) {
                find(item->layout());
            }
        }
    };
    find(outer);
    if (!holder)
        return;
    holder->removeWidget(frame);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(frame, 0, Qt::AlignTop);
    row->addWidget(beside, 1);
    holder->insertLayout(at, row);
}

// Hears a list's double clicks wherever in its box they land, as a list
// box's DblClick does: on a line, that line; elsewhere in the box (below a
// short list's lines, where a double click naturally lands), the line
// selected. The item view's own double-click signal comes only for a click
// on a line that its press also hit, so a double click beside the lines
// opened nothing.
class ListDoubleClicks final : public QObject {
public:
    ListDoubleClicks(QListWidget* list, std::function<void(int)> onRow)
        : QObject(list), list_(list), onRow_(std::move(onRow))
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QModelIndex at = list_->indexAt(mouse->position().toPoint());
        const int row = at.isValid() ? at.row() : list_->currentRow();
        if (row >= 0)
            onRow_(row);
        // Handled here: the view's own double click would start nothing more.
        return true;
    }

private:
    QListWidget* list_;
    std::function<void(int)> onRow_;
};

} // namespace

void frmPromptCellDialog::buildRulePickers()
{
    QFrame* const frames[kRuleKindCount] = {ui_->fraPromptRuleButtons, ui_->fraDataRuleButtons,
                                            ui_->fraOrvRuleButtons};
    for (int k = 0; k < kRuleKindCount; ++k) {
        RulePickerWidgets& w = pickers_[k];
        w.strip = frames[k];
        auto* stack = new QStackedWidget(w.strip->parentWidget());
        stack->setObjectName(QString::fromLatin1(kListNames[k]) + QStringLiteral("s"));
        // Shown and hidden as categories are picked, without moving the
        // controls around it.
        QSizePolicy policy = stack->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        stack->setSizePolicy(policy);
        w.stack = stack;
        for (int c = 0; c < kRuleCategoryCount; ++c) {
            const CategoryLook& look = kCategoryLooks[c];
            auto* image = new QToolButton(w.strip);
            image->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(kImageNames[k])).arg(c));
            image->setCheckable(true);
            image->setAutoRaise(true);
            image->setIconSize(QSize(22, 22));
            image->setIcon(EditorIcon(look.file, look.themeName));
            image->setToolTip(QString::fromLatin1(look.caption));
            w.strip->layout()->addWidget(image);
            w.images.append(image);
            connect(image, &QToolButton::clicked, this, [this, k, c] { ruleImageClicked(static_cast<RuleKind>(k), c); });

            auto* list = new QListWidget(stack);
            list->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(kListNames[k])).arg(c));
            stack->addWidget(list);
            w.lists.append(list);
            connect(list, &QListWidget::itemClicked, this, [this, k, c, list](QListWidgetItem* item) {
                ruleEntryClicked(static_cast<RuleKind>(k), c, list->row(item));
            });
        }
        // Eight images in a column: close together, so that the dialog fits
        // a small screen's height.
        w.strip->layout()->setSpacing(0);
        static_cast<QBoxLayout*>(w.strip->layout())->addStretch(1);
        PlaceRightOf(w.strip, stack);
    }

    const std::pair<QListWidget*, void (PromptEditorSession::*)()> ruleLists[] = {
        {ui_->lstPromptRules, &PromptEditorSession::lstPromptRules_DblClick},
        {ui_->lstDataRules, &PromptEditorSession::lstDataRules_DblClick},
        {ui_->lstOrvRules, &PromptEditorSession::lstOrvRules_DblClick},
    };
    RuleListState PromptEditorSession::* const states[] = {&PromptEditorSession::lstPromptRules,
                                                           &PromptEditorSession::lstDataRules,
                                                           &PromptEditorSession::lstOrvRules};
    for (int i = 0; i < 3; ++i) {
        const auto edit = ruleLists[i].second;
        const auto state = states[i];
        new ListDoubleClicks(ruleLists[i].first, [this, edit, state](int row) {
            act("RuleList_DblClick", [&] {
                (session_.*state).selected = row;
                (session_.*edit)();
            });
        });
    }
}

void frmPromptCellDialog::ruleImageClicked(RuleKind kind, int category)
{
    // The image of the category shown pressed stands for its pressed picture.
    const int index = session_.rulePicker(kind).pressed == category ? category + kRuleCategoryCount : category;
    switch (kind) {
    case RuleKind::Prompt: act("imaPromptRule_Click", [&] { session_.imaPromptRule_Click(index); }); break;
    case RuleKind::Data: act("ImaDataRule", [&] { session_.imaDataRule_Click(index); }); break;
    case RuleKind::Orv: act("ImaOrvRule_Click", [&] { session_.ImaOrvRule_Click(index); }); break;
    }
}

void frmPromptCellDialog::ruleEntryClicked(RuleKind kind, int category, int row)
{
    switch (kind) {
    case RuleKind::Prompt:
        act("LstPromptRuleCategory", [&] { session_.lstPromptRuleCategory_Click(category, row); });
        break;
    case RuleKind::Data:
        act("LstDataRuleCategory", [&] { session_.lstDataRuleCategory_Click(category, row); });
        break;
    case RuleKind::Orv:
        act("LstOrvRuleCategory", [&] { session_.lstOrvRuleCategory_Click(category, row); });
        break;
    }
}

void frmPromptCellDialog::showRulePickers()
{
    for (int k = 0; k < kRuleKindCount; ++k) {
        const RulePickerState& state = session_.rulePicker(static_cast<RuleKind>(k));
        RulePickerWidgets& w = pickers_[k];
        for (int c = 0; c < kRuleCategoryCount; ++c) {
            const QSignalBlocker block(w.images[c]);
            w.images[c]->setChecked(c == state.pressed);
            const QSignalBlocker blockList(w.lists[c]);
            ShowList(w.lists[c], state.lists[c].items, state.lists[c].selected);
            for (int i = 0; i < w.lists[c]->count(); ++i) {
                QListWidgetItem* item = w.lists[c]->item(i);
                item->setToolTip(session_.ruleExplanations.value(item->text()));
            }
        }
        w.stack->setVisible(state.shown >= 0);
        if (state.shown >= 0)
            w.stack->setCurrentIndex(state.shown);
    }
}

} // namespace ff
