// Opening the prompt definition dialog on a label of pages of 1k, 10k and
// 100k web cells, with a layout of 100 prompts and a Databook of 300
// fields: the form made, loaded (the prompt found, its targets bound to the
// page and shown) and closed with Cancel. `BM_OpenSession` is the dialog's
// logic alone; `BM_OpenForm` adds the window's widgets. An opening a user
// does not notice stays well under 100 ms on the 10k page.

#include "cells/cell_globals.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_host.h"
#include "mining/direction_codes.h"
#include "mining/target_binding.h"
#include "platform/dialogs/dialogs.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

namespace {

using namespace ff;

constexpr int kPrompts = 100;
constexpr int kFields = 300;

// A listing page: rows of four label/value pairs, labels plain, values
// bold, each value to the right of its label; a layout whose prompts stand
// on labels spread over the page, each with a Databook and a report target
// looking EAST. Returns the label cell the dialog opens on.
std::shared_ptr<webcell> MakePage(int cells)
{
    ResetCellGlobals();
    WebCells& page = *gWebCells;
    for (int i = 0; i < cells; ++i) {
        const int pair = i / 2;
        const bool value = i % 2 == 1;
        const QString name = QStringLiteral("MS__ID%1").arg(i + 1);
        const auto c = page.Add(name);
        c->id = c->uniqueid = name;
        c->Index = QString::number(i + 1);
        c->Data = value ? QStringLiteral("$%1").arg(i) : QStringLiteral("Label %1:").arg(i);
        c->BreakText = c->Data;
        c->divleft = QString::number(100 + (pair % 4) * 400 + (value ? 200 : 0));
        c->divtop = QString::number(10 + (pair / 4) * 20);
        c->divwidth = QStringLiteral("180");
        c->divheight = QStringLiteral("18");
        c->setFontFace(QStringLiteral("DejaVu Sans"));
        c->setFontSize(QStringLiteral("13px"));
        c->Bold = value;
        c->setBGColor(QStringLiteral("#ffffff"));
        c->setOriginalBgColor(c->BGColor());
        c->setFGColor(QStringLiteral("#000000"));
        c->setOriginalFgColor(c->FGColor());
        c->setCelltype(QStringLiteral("TD"));
    }
    std::shared_ptr<webcell> clicked;
    for (int p = 0; p < kPrompts; ++p) {
        const int label = 2 * ((p * (cells / 2)) / kPrompts) + 1;
        const auto cell = page.Item(QStringLiteral("MS__ID%1").arg(label));
        const auto prompt = gPromptCells->Add(cell->Data);
        prompt->Data = cell->Data;
        prompt->id = cell->id;
        prompt->Direction = direction::EAST;
        const auto data = prompt->datacells()->Add(QStringLiteral("FIELD%1").arg(p));
        data->Direction = direction::EAST;
        data->Default = true;
        const auto report = prompt->Orvcells()->Add(QStringLiteral("REPORT%1").arg(p));
        report->Direction = direction::EAST;
        report->Default = true;
        if (p == kPrompts / 2)
            clicked = cell;
    }
    return clicked;
}

class SilentDialogs final : public Dialogs {
public:
    void message(const QString&, const QString&) override {}
    Answer ask(const QString&, const QString&, Buttons, std::optional<Answer> = std::nullopt) override
    {
        return Answer::No;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileDialogRequest&) override { return std::nullopt; }
};

struct Setting {
    QTemporaryDir root;
    PromptEditorHost host;
    PromptEditorHostScope installed{host};
    SilentDialogs boxes;
    Dialogs* before = nullptr;
    Setting()
    {
        qputenv("FFERRY_ROOT", root.path().toUtf8());
        QStringList fields, types;
        for (int f = 0; f < kFields; ++f) {
            fields << QStringLiteral("FIELD%1").arg(f);
            types << QStringLiteral("202");
        }
        host.setDatabookFields(fields, types);
        before = InstallDialogs(&boxes);
    }
    ~Setting() { InstallDialogs(before); }
};

void BM_OpenSession(benchmark::State& state)
{
    Setting setting;
    const auto clicked = MakePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gWebCell = clicked;
        PromptEditorSession session;
        session.Form_Load();
        session.imaCancel_Click();
        session.Form_Unload();
    }
    state.SetComplexityN(state.range(0));
    ResetCellGlobals();
}
BENCHMARK(BM_OpenSession)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_OpenForm(benchmark::State& state)
{
    Setting setting;
    const auto clicked = MakePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gWebCell = clicked;
        frmPromptCellDialog form;
        form.Form_Load();
        form.imaCancel_Click();
    }
    state.SetComplexityN(state.range(0));
    ResetCellGlobals();
}
BENCHMARK(BM_OpenForm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
