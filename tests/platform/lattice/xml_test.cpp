/*
 * Checks that XML survives a round trip, that broken input leaves an empty document, and that the
 * attribute reader tells an absent value from an empty one.
 */
#include "platform/lattice/xml.h"

#include <gtest/gtest.h>

#include "platform/lattice/files.h"
#include "platform/lattice/xmdx.h"

namespace ledgerbridge {
namespace {

TEST(Xml, KeepsAwkwardTextsThroughAFile) {
    const WorkingFolder folder;
    // XML parsers turn a raw newline or tab in an attribute into a space, so the writer has to
    // escape them. The outer spaces must survive too.
    const CString awkward = L" \"甲\" & <乙>\n\t丙 ";
    CXmlDocument written;
    written.GetElementRoot().SetElementName(L"varList");
    CXmlElement item = written.GetElementRoot().AddChildElement(L"项");
    item.AddAttrValue(L"值", awkward);
    item.SetText(awkward);
    ASSERT_TRUE(written.SaveFile(folder.Path() + L"变量.xml"));

    CXmlDocument read;
    ASSERT_TRUE(read.LoadFile(folder.Path() + L"变量.xml"));
    EXPECT_EQ(read.GetElementRoot().GetElementName(), L"varList");
    EXPECT_EQ(read.GetElementRoot().GetChildElements().at(0).GetAttrValue(L"值"), awkward);
    EXPECT_EQ(read.GetElementRoot().GetChildElements().at(0).GetText(), awkward);
}

TEST(Xml, ABrokenDocumentLoadsAsNothing) {
    CXmlDocument document;
    for (const std::string_view bytes : {"", "text", "<a><b/>"}) {
        EXPECT_FALSE(document.LoadBytes(bytes));
        EXPECT_EQ(document.GetXmlString(), L"");
    }
}

TEST(Xml, DecodesEntitiesOnce) {
    // The text &amp;lt; becomes &lt; and is not decoded again to a bracket. Unknown or unfinished
    // entities stay as they are.
    EXPECT_EQ(DecodeXmlEntities(L"A&amp;lt;&quot;&#10;&#x7532; &x; <b> &"), L"A&lt;\"\n甲 &x; <b> &");
    EXPECT_EQ(DecodeXmlEntities(L" "), L" ");
}

TEST(Xmdx, ReadsTypedAttributesWithTheirDefaults) {
    CXmdxDocumentReader reader;
    ASSERT_TRUE(reader.LoadBytes("\xEF\xBB\xBF<r>text<!-- note --><a Offer='1' price='2.5' name=''/></r>"));
    // The byte order mark, the text and the comment before the element must not count as children.
    ASSERT_EQ(reader.rootNode().GetChildElements().size(), 1u);
    const CXmdxElmReader element = reader.rootNode().GetChildElements()[0];
    EXPECT_EQ(element.GetIntAttr(L"Offer", -1), 1);
    EXPECT_EQ(element.GetIntAttr(L"offer", -1), -1);
    EXPECT_EQ(element.GetDoubleAttr(L"price"), 2.5);
    // The attribute is present but empty, so the default does not apply. Only exist, which is
    // absent, gets its default.
    EXPECT_EQ(element.GetTextAttr(L"name", L"default"), L"");
    EXPECT_EQ(element.GetTextAttr(L"exist", L"true"), L"true");
}

}  // namespace
}  // namespace ledgerbridge
