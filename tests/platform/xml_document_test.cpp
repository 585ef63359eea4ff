#include "platform/xml_document.h"

#include <gmock/gmock.h>
#include <libxml/parser.h>

#include <ctime>

#include "tests/support/processes.h"
#include "tests/support/scratch_machine.h"

namespace qdx::test {
namespace {

using platform::XmlDocument;

// The text of the root element, or the reason why there is none.
std::string textOf(const std::string& xml) {
    std::string error;
    const auto document = XmlDocument::parse(xml, error);
    return document ? document->select("/*", error).value().at(0).text() : "error: " + error;
}

std::string times(int count, const std::string& text) {
    std::string result;
    while (count-- > 0) {
        result += text;
    }
    return result;
}

TEST(XmlDocument, TextIsUtf8WhateverItDeclares) {
    for (const std::string encoding : {"UTF-16", "ISO-8859-1", "no-such-encoding"}) {
        EXPECT_EQ(textOf("<?xml version='1.0' encoding='" + encoding + "'?><a>ü</a>"), "ü");
    }
}

TEST(XmlDocument, ItsOwnEntitiesAreSubstituted) {
    EXPECT_EQ(
        textOf("<!DOCTYPE a [<!ENTITY x 'x'><!ENTITY b '<b>&x;y</b>'>]><a>&b;&b;&amp;&b;</a>"),
        "xyxy&xy");
}

TEST(XmlDocument, NothingExternalIsReadWhateverTheHostsDefaults) {
    const ScratchMachine machine;
    const std::string secret = machine.write("/secret", "secret");
    const std::string dtd = machine.write("/dtd", "<!ENTITY e 'secret'>");
    inChild([&] {
        xmlSubstituteEntitiesDefault(1);
        xmlKeepBlanksDefault(0);
        xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
        xmlDoValidityCheckingDefaultValue = 1;
        xmlSetExternalEntityLoader([](const char* url, const char*, xmlParserCtxt*) {
            ADD_FAILURE() << "asked for " << url;
            return xmlParserInputPtr{};
        });
        for (const std::string& doctype : {
                 "[<!ENTITY e SYSTEM '" + secret + "'>]",
                 "[<!ENTITY % p \"<!ENTITY e SYSTEM '" + secret + "'>\"> %p;]",
                 "[<!ENTITY % p SYSTEM '" + dtd + "'> %p;]",
                 "SYSTEM '" + dtd + "'",
             }) {
            EXPECT_EQ(textOf("<!DOCTYPE a " + doctype + "><a>(&e;)</a>"), "()") << doctype;
        }
        EXPECT_EQ(textOf("<a> <!-- -->x</a>"), " x");
    });
}

// Entities e0 to e12, each of which stands for ten of the one before.
std::string nestedEntities(const std::string& declaration, const std::string& reference,
                           const std::string& innermost) {
    std::string entities = declaration + "0 '" + innermost + "'>";
    for (int level = 1; level <= 12; ++level) {
        entities += declaration + std::to_string(level) + " '" +
                    times(10, reference + std::to_string(level - 1) + ';') + "'>";
    }
    return entities;
}

TEST(XmlDocument, EntityBombsFail) {
    const std::string deep = nestedEntities("<!ENTITY e", "&e", "ha");
    const std::string parameters = nestedEntities("<!ENTITY % e", " &#37;e", "<b/>");
    const std::string wide = "<!ENTITY e '" + std::string(100000, 'x') + "'><!ENTITY f '&e;&e;'>";
    const std::pair<std::string, std::string> bombs[] = {
        {deep, "&e12;"},
        {deep, "<b c='&e12;'/>"},
        {nestedEntities("<!ENTITY % e", "&#37;e", "<!-- ha -->") + "%e12;", ""},
        {parameters + "%e12;", ""},
        {parameters + nestedEntities("<!ENTITY e", "&e", "") +
             R"(<!ENTITY % z '<!ENTITY w "&#37;e6;">'>%z;<!ATTLIST b c CDATA '&e12;'>)",
         ""},
        {wide, times(5000, "<b>&f;</b>")},
        {wide, times(5000, "<b c='&e;'/>")},
        {wide + "<!ATTLIST b xmlns CDATA '&f;'>", times(5000, "<b/>")},
        {"<!ENTITY e '&e;'>", "&e;"},
    };
    for (const auto& [entities, body] : bombs) {
        std::string xml = "<!DOCTYPE a [" + entities;
        xml.append("]><a>").append(body).append("</a>");
        EXPECT_EQ(textOf(xml).substr(0, 6), "error:") << body.substr(0, 20);
    }
}

// A DTD that gives the element b the attributes `stem`0, `stem`1 and so on.
std::string defaultsForB(int count, const std::string& stem) {
    std::string declaration = "<!ATTLIST b";
    while (count-- > 0) {
        declaration += ' ' + stem + std::to_string(count) + " CDATA 'u'";
    }
    return declaration + '>';
}

TEST(XmlDocument, BombsOfAttributeDefaultsFailQuickly) {
    const std::string defaults = defaultsForB(4000, "c");
    const std::string uses = times(10000, "<b/>");
    const std::tuple<const char*, std::string, std::string> bombs[] = {
        {"attributes", defaults, uses},
        {"namespaces in scope", defaultsForB(4000, "xmlns:p"), "<b>" + uses + "</b>"},
        {"in an entity", defaults + "<!ENTITY e '" + uses + "'>", "&e;" + uses},
        {"after an error", defaults, "&undeclared;" + uses},
        {"after an error in the DTD", "<!-- -- -->" + defaults, uses},
    };
    for (const auto& [name, dtd, body] : bombs) {
        std::string xml = "<!DOCTYPE a [" + dtd;
        xml.append("]><a>").append(body).append("</a>");
        const std::clock_t start = std::clock();
        EXPECT_EQ(textOf(xml).substr(0, 6), "error:") << name;
        EXPECT_LT(std::clock() - start, 5 * CLOCKS_PER_SEC) << name;
    }
    EXPECT_EQ(textOf("<!DOCTYPE a [" + defaultsForB(20, "c") + "]><a>x" + uses + "</a>"), "x");
}

TEST(XmlDocument, AParseThatGaveUpFails) {
    const std::string hugeText = times(1100000, "aaaaaaaaa&amp;");
    for (const char* rest : {"</a>", "<<< not XML"}) {
        EXPECT_THAT(textOf("<a>" + hugeText + rest).substr(0, 80),
                    testing::MatchesRegex("error: .*huge text node"));
    }
}

void provokeMessages() {
    std::string error;
    EXPECT_FALSE(XmlDocument::parse("<a><b></a>", error));
    EXPECT_THAT(error, testing::HasSubstr("mismatch"));
    const auto document = XmlDocument::parse(
        "<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT a ANY><!ENTITY lt 'x'>"
        "<!ATTLIST a i ID #IMPLIED i ID #IMPLIED j ID #IMPLIED>]><a xmlns:p='a b'><q:b/></a>",
        error);
    for (const char* query : {"/a[", "nosuch()", "/p:a", "count(/a)"}) {
        EXPECT_FALSE(document.value().select(query, error)) << query;
    }
}

TEST(XmlDocument, TheHostHearsNothingAndKeepsItsHandlers) {
    EXPECT_EQ(outputOf(provokeMessages), "");

    inChild([] {
        int heard = 0;
        const xmlStructuredErrorFunc count = [](void* counter, auto*) {
            ++*static_cast<int*>(counter);
        };
        const xmlGenericErrorFunc generic = xmlGenericError;
        xmlSetStructuredErrorFunc(&heard, count);
        provokeMessages();
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(xmlGenericError, generic);
        EXPECT_EQ(xmlReadMemory("<", 1, nullptr, nullptr, 0), nullptr);
        EXPECT_GT(heard, 0);
    });
}

}  // namespace
}  // namespace qdx::test
