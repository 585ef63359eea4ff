#pragma once

#include <list>
#include <optional>
#include <string>

#include "platform/xml_document.h"
#include "utilities/logging.h"
#include "utilities/text.h"

namespace qdx {

using platform::XmlNode;
using platform::XmlNodeList;

// Holds one XML document and answers queries on it. The lists and nodes that it hands out are its
// own, and stay valid until it is destroyed. Failures are logged and leave it usable.
class XMLParser {
public:
    // Parses UTF-8 `text` up to its first NUL. May be tried again after a failure, but is refused
    // after a success. Until then every other operation fails.
    bool initWithXMLString(const std::string& text);

    // The nodes that an XPath query selects, with their number in `count` unless that is null.
    // Null and 0 when it selects nothing or fails.
    const XmlNodeList* getNodeListForXQuery(const std::string& query, int* count);

    // Null when `list` is null or has no such index.
    const XmlNode* getNodeAtIndexFromNodeList(const XmlNodeList* list, int index) const;

    // The node's child elements, from name to untrimmed text. Of a repeated name the first counts.
    // Empty when `node` is null.
    StringMap getMapFromNode(const XmlNode* node) const;

private:
    // Logs the lack of a document.
    bool requireDocument() const;

    ILogger* logger = nullptr;
    std::list<XmlNodeList> retainedObjects;
    std::optional<platform::XmlDocument> document;
};

}  // namespace qdx
