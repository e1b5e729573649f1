// The toolbar: its buttons with their captions under them, laid out for
// expert mode (every button) or plain mode (the capture switch and Save
// Layout hidden, the others closing up), the capture switch, and the
// developer's controls beside the page labels.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "main_window/toolbar_icons.h"
#include "mining/element_text_children.h"
#include "mining/mining_host.h"
#include "mining/page_tree_view.h"
#include "platform/browser/current_page.h"
#include "platform/controls/form_helpers.h"

#include <QEvent>
#include <QTreeWidget>
#include <functional>

namespace ff {

namespace {

// Each button stands in a slot this wide, its caption under it.
constexpr int kSlotTwips = 800;
constexpr int kCaptionGap = 2; // pixels between a button and its caption

// A double click on the label runs the handler.
class DoubleClickFilter final : public QObject {
public:
    DoubleClickFilter(QWidget* label, std::function<void()> handler) : QObject(label), handler_(std::move(handler))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            handler_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

// A button at `left` twips, centred in its slot, and its caption under it.
void PlaceInSlot(QWidget* button, QLabel* caption, int left)
{
    const int x = TwipsToPixels(left);
    const int slot = TwipsToPixels(kSlotTwips);
    button->move(x + (slot - button->width()) / 2, 0);
    caption->setGeometry(x, button->height() + kCaptionGap, slot, caption->sizeHint().height());
}

// The toolbar's frame holds the slots up to and with Help's.
void FitToolbar(QWidget* frame, QWidget* help, QLabel* helpCaption)
{
    frame->setFixedSize(helpCaption->geometry().right() + 1,
                        help->height() + kCaptionGap + helpCaption->sizeHint().height());
}

} // namespace

void frmMain::connectToolbar()
{
    // The captions share the slots' width: a font too wide for the longest
    // caption is made smaller until it fits.
    QList<QLabel*> captions{ui_->lblTutorials};
    for (int i = 0; i <= 6; ++i)
        captions << findChild<QLabel*>(QStringLiteral("lblFieldferry_%1").arg(i));
    QFont font = ui_->lblFieldferry_1->font();
    const auto widest = [&] {
        const QFontMetrics metrics(font);
        int w = 0;
        for (const QString& text : {QStringLiteral("Fieldferry"), QStringLiteral("Capture"), QStringLiteral("Refresh")})
            w = std::max(w, metrics.horizontalAdvance(text));
        return w;
    };
    while (widest() > TwipsToPixels(kSlotTwips) - 4 && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QLabel* caption : captions) {
        caption->setFont(font);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    for (int i = 0; i <= 8; ++i) {
        auto* button = i < 8 ? findChild<QToolButton*>(QStringLiteral("imaFieldferry_%1").arg(i)) : ui_->imahelp;
        button->setIcon(ToolbarIcon(i));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    new DoubleClickFilter(ui_->lblTutorials, [this] { lblTutorials_DblClick(); });
    connect(ui_->cmdTreeToggle, &QPushButton::clicked, this, &frmMain::cmdTreeToggle_Click);
    connect(ui_->cmdGDoc, &QPushButton::clicked, this, &frmMain::cmdGDoc_Click);
    connect(ui_->cmdWebDoc, &QPushButton::clicked, this, &frmMain::cmdWebDoc_Click);
}

void frmMain::AlignAllControlsLeft()
{
    PlaceInSlot(ui_->imaFieldferry_0, ui_->lblFieldferry_0, 0);
    PlaceInSlot(ui_->imaFieldferry_1, ui_->lblFieldferry_0, 0);
    QToolButton* const images[] = {ui_->imaFieldferry_2, ui_->imaFieldferry_3, ui_->imaFieldferry_4,
                                   ui_->imaFieldferry_5, ui_->imaFieldferry_6, ui_->imaFieldferry_7};
    QLabel* const captions[] = {ui_->lblFieldferry_1, ui_->lblFieldferry_2, ui_->lblFieldferry_3,
                                ui_->lblFieldferry_4, ui_->lblFieldferry_5, ui_->lblFieldferry_6};
    for (int k = 0; k < 6; ++k) {
        captions[k]->setVisible(true);
        PlaceInSlot(images[k], captions[k], (k + 1) * kSlotTwips);
    }
    ui_->lblFieldferry_0->setVisible(true);
    PlaceInSlot(ui_->imahelp, ui_->lblTutorials, 7 * kSlotTwips);
    FitToolbar(ui_->fraToolbar, ui_->imahelp, ui_->lblTutorials);
}

void frmMain::AligncontrolsLeft()
{
    // Fieldferry, Open, Refresh, Browse, Import, then Help.
    const std::pair<QToolButton*, QLabel*> shown[] = {
        {ui_->imaFieldferry_2, ui_->lblFieldferry_1}, {ui_->imaFieldferry_4, ui_->lblFieldferry_3},
        {ui_->imaFieldferry_5, ui_->lblFieldferry_4}, {ui_->imaFieldferry_6, ui_->lblFieldferry_5},
        {ui_->imaFieldferry_7, ui_->lblFieldferry_6}, {ui_->imahelp, ui_->lblTutorials}};
    ui_->lblFieldferry_0->setVisible(false);
    ui_->lblFieldferry_2->setVisible(false);
    ui_->lblFieldferry_1->setText(QStringLiteral("Fieldferry"));
    int left = 0;
    for (const auto& [image, caption] : shown) {
        caption->setVisible(true);
        PlaceInSlot(image, caption, left);
        left += kSlotTwips;
    }
    FitToolbar(ui_->fraToolbar, ui_->imahelp, ui_->lblTutorials);
}

void frmMain::SetCaptureMode(bool on)
{
    // Images 0 (capturing) and 1 (idle) share one place in the toolbar.
    AlignTopLeft(ui_->imaFieldferry_1, ui_->imaFieldferry_0);
    ui_->imaFieldferry_0->setVisible(on);
    ui_->imaFieldferry_1->setVisible(!on);
    ui_->lblFieldferry_0->setText(on ? QStringLiteral("Capture") : QStringLiteral("Idle"));
}

void frmMain::ExpertModeOn(bool expert)
{
    if (expert) {
        // The idle image, whatever the capture mode holds.
        ui_->imaFieldferry_1->setVisible(true);
        ui_->imaFieldferry_0->setVisible(false);
        ui_->lblFieldferry_0->setVisible(true);
        ui_->lblFieldferry_0->setText(QStringLiteral("Idle"));
        AlignAllControlsLeft();
    } else {
        ui_->imaFieldferry_0->setVisible(false);
        ui_->imaFieldferry_1->setVisible(false);
        ui_->lblFieldferry_0->setVisible(false);
        AligncontrolsLeft();
    }
    for (QWidget* w : {static_cast<QWidget*>(ui_->imaFieldferry_3), static_cast<QWidget*>(ui_->lblPageBreakPrompt),
                       static_cast<QWidget*>(ui_->lblPageBreak), static_cast<QWidget*>(ui_->lblHitMisses)})
        w->setVisible(expert);
}

void frmMain::lblTutorials_DblClick()
{
    const bool switchHidden = ui_->imaFieldferry_0->isHidden() && ui_->imaFieldferry_1->isHidden();
    ExpertModeOn(switchHidden);
}

void frmMain::ShowDeveloperControls(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(ui_->lblid), static_cast<QWidget*>(ui_->lbluniqueid),
                       static_cast<QWidget*>(ui_->cmdTreeToggle), static_cast<QWidget*>(ui_->cmdGDoc),
                       static_cast<QWidget*>(ui_->cmdWebDoc), static_cast<QWidget*>(ui_->cmdPromptTree)})
        w->setVisible(visible);
}

void frmMain::cmdTreeToggle_Click()
{
    QTreeWidget* tree = ui_->treewebcells;
    // The view mirrors the page tree the last page walk built.
    if (tree->isHidden())
        TreeCopy(CurrentPage().tree, tree);
    tree->setVisible(tree->isHidden());
}

void frmMain::cmdGDoc_Click() { CrawlDocumentNodes(CurrentPage().doc.get()); }

void frmMain::cmdWebDoc_Click()
{
    const std::shared_ptr<PageDocument> doc = CurrentMiningHost().browserDocument();
    CrawlDocumentNodes(doc.get());
}

} // namespace ff
