// Unique ids for page nodes: elements name themselves, texts their parent.
#include "mining/node_names.h"
#include "platform/browser/page_document.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(NodeNames, ElementsByOwnIdTextsByParent)
{
    PageDocument doc;
    PageNode* html = doc.addElement(nullptr, "html");
    PageNode* body = doc.addElement(html, "body");
    PageNode* td = doc.addElement(body, "td");
    PageNode* first = doc.addText(td, "Price:");
    PageNode* b = doc.addElement(td, "b");
    PageNode* afterElement = doc.addText(td, "after");
    doc.finish();

    // A null node yields an empty string rather than an id; each id compared below is the
    // upper-cased unique id.
    EXPECT_EQ(Readsiblingorparentid(nullptr), QString());
    EXPECT_EQ(Readsiblingorparentid(td), td->uniqueID().toUpper());
    EXPECT_EQ(Readsiblingorparentid(first), td->uniqueID().toUpper());
    // Though this text follows the element b, it still reads td's id, so siblings play no part
    // here.
    EXPECT_EQ(Readsiblingorparentid(afterElement), td->uniqueID().toUpper());

    EXPECT_EQ(SiblingOrParentUniqueId(first), td->uniqueID().toUpper());  // no previous sibling
    EXPECT_EQ(SiblingOrParentUniqueId(afterElement), b->uniqueID().toUpper());
    // The only earlier sibling of b is the text "Price:", and the result is td, so text siblings
    // are passed over.
    EXPECT_EQ(SiblingOrParentUniqueId(b), td->uniqueID().toUpper());
}

} // namespace
} // namespace ff
