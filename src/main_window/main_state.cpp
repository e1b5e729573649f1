/*
 * Loads MainState's five bound members from their settings tags and saves them back, each member
 * using one tag constant for both directions so a load and a save always touch the same key.
 */
#include "main_window/main_state.h"

#include "common/tag_binding.h"

namespace ff {

namespace {

const QString kViewAppraisalTag = QStringLiteral("<APPRAISEDIR>FFERRY.INI[VIEW]APPRAISAL|0");
const QString kViewDatabaseTag = QStringLiteral("<APPRAISEDIR>FFERRY.INI[VIEW]DATABASE|0");
const QString kWebSiteTag = QStringLiteral("<WINDIR>FFERRY.INI[WebSites]WebSite###|");
const QString kLayoutLinkTag = QStringLiteral("<WINDIR>FFERRY.INI[LayoutLinks]LayoutLink###|");
const QString kAppPathTag = QStringLiteral("<WINDIR>FIELDFERRY.INI[DIRECTORIES]APPDIR|");

} // namespace

void MainState::LoadBound()
{
    txtViewAppraisal = TagReadValue(kViewAppraisalTag);
    txtViewDatabase = TagReadValue(kViewDatabaseTag);
    lstWebSite = TagReadList(kWebSiteTag);
    lstLayoutLink = TagReadList(kLayoutLinkTag);
    txtAppPath = TagReadValue(kAppPathTag);
}

// Mirrors LoadBound tag for tag, so a member saved here is the value the next LoadBound reads; the
// lists go through TagWriteList, not TagWriteValue.
void MainState::SaveBound() const
{
    TagWriteValue(kViewAppraisalTag, txtViewAppraisal);
    TagWriteValue(kViewDatabaseTag, txtViewDatabase);
    TagWriteList(kWebSiteTag, lstWebSite);
    TagWriteList(kLayoutLinkTag, lstLayoutLink);
    TagWriteValue(kAppPathTag, txtAppPath);
}

} // namespace ff
