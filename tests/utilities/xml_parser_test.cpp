#include "utilities/xml_parser.h"

#include <gmock/gmock.h>

#include "tests/support/recorded_log.h"

namespace qdx::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::StartsWith;

TEST(XMLParser, MapsTheChildElementsOfEachSelectedNode) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(R"(<config xmlns:p="urn:p">
        <panel attribute="no">
            loose text <!-- comment --> <?instruction?>
            <name>first</name> <name>second</name>
            <split>ap<i>ps</i> <i>pa</i><![CDATA[nel]]></split>
            <padded> x </padded> <blank> </blank> <p:prefixed>y</p:prefixed>
        </panel>
        <panel name="attribute"/>
    </config>)"));

    int count = 0;
    const XmlNodeList* panels = parser.getNodeListForXQuery("/config/panel", &count);
    ASSERT_EQ(count, 2);
    EXPECT_NE(parser.getNodeListForXQuery("config", nullptr), nullptr);
    EXPECT_EQ(parser.getMapFromNode(parser.getNodeAtIndexFromNodeList(panels, 0)),
              (StringMap{{"name", "first"},
                         {"split", "appspanel"},
                         {"padded", " x "},
                         {"blank", " "},
                         {"p:prefixed", "y"}}));
    EXPECT_EQ(parser.getMapFromNode(parser.getNodeAtIndexFromNodeList(panels, 1)), StringMap{});
}

TEST(XMLParser, MayBeInitialisedAgainOnlyAfterAFailure) {
    RecordedLog log("XMLParser");
    XMLParser parser;
    EXPECT_FALSE(parser.initWithXMLString(""));
    EXPECT_FALSE(parser.initWithXMLString("<a>"));
    EXPECT_FALSE(parser.initWithXMLString("<a>\xFF</a>"));
    EXPECT_TRUE(parser.initWithXMLString("<a/>\0\xFF"s));
    EXPECT_FALSE(parser.initWithXMLString("<b/>"));
    EXPECT_NE(parser.getNodeListForXQuery("/a", nullptr), nullptr);

    const auto error = StartsWith("20 Error in initWithXMLString, error description - ");
    EXPECT_THAT(
        log.take(),
        ElementsAre(
            error, error, StartsWith("20 Exception in initWithXMLString, error description - "),
            "40 Error Description : XML is already initialized, tring to initilize again."));
}

TEST(XMLParser, EveryOperationFailsWithoutADocument) {
    RecordedLog log("XMLParser");
    XMLParser parser;
    int count = 9;
    EXPECT_EQ(parser.getNodeListForXQuery("/a", &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(parser.getNodeAtIndexFromNodeList(nullptr, 0), nullptr);
    EXPECT_EQ(parser.getMapFromNode(nullptr), StringMap{});

    const char* missing = "20 XML Not initialized";
    EXPECT_THAT(log.take(), ElementsAre(missing, "20 Error in getNodeListForXQuery for query - /a",
                                        missing, "20 Error in getNodeAtIndexFromNodeList", missing,
                                        "20 Error in getMapFromNode"));
}

TEST(XMLParser, BadRequestsAreLoggedButAnEmptyAnswerIsNot) {
    RecordedLog log("XMLParser");
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString("<a/>"));
    const XmlNodeList* list = parser.getNodeListForXQuery("/a", nullptr);

    EXPECT_EQ(parser.getNodeListForXQuery("/other", nullptr), nullptr);
    EXPECT_EQ(parser.getNodeListForXQuery("/a[", nullptr), nullptr);
    EXPECT_EQ(parser.getNodeAtIndexFromNodeList(nullptr, 0), nullptr);
    EXPECT_EQ(parser.getNodeAtIndexFromNodeList(list, -1), nullptr);
    EXPECT_EQ(parser.getNodeAtIndexFromNodeList(list, 1), nullptr);
    EXPECT_EQ(parser.getMapFromNode(nullptr), StringMap{});
    EXPECT_THAT(
        log.take(),
        ElementsAre(StartsWith("20 Node Not found in getNodeListForXQuery for query - /a[ - err( "),
                    "20 Error in getNodeAtIndexFromNodeList, OVNodeList is NULL",
                    "20 Error in getNodeAtIndexFromNodeList, invalid index - -1 ",
                    "20 Error in getNodeAtIndexFromNodeList, invalid index - 1 ",
                    "20 getMapFromNode ... node is null"));
}

}  // namespace
}  // namespace qdx::test
