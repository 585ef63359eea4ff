#include "utilities/xml_parser.h"

#include <utility>

namespace qdx {
namespace {

constexpr const char* kComponent = "XMLParser";

}  // namespace

bool XMLParser::initWithXMLString(const std::string& text) {
    const Log log{logger, kComponent};
    if (document) {
        log(LogLevel::Warning,
            "Error Description : XML is already initialized, tring to initilize again.");
        return false;
    }
    try {
        std::string error;
        const std::string_view upToNul = std::string_view(text).substr(0, text.find('\0'));
        document = platform::XmlDocument::parse(upToNul, error);
        if (!document) {
            log(LogLevel::Detail, "Error in initWithXMLString, error description - %s",
                error.c_str());
        }
    } catch (const platform::XmlException& exception) {
        log(LogLevel::Detail, "Exception in initWithXMLString, error description - %s",
            exception.what());
    }
    return document.has_value();
}

const XmlNodeList* XMLParser::getNodeListForXQuery(const std::string& query, int* count) {
    const Log log{logger, kComponent};
    if (count != nullptr) {
        *count = 0;
    }
    if (!requireDocument()) {
        log(LogLevel::Detail, "Error in getNodeListForXQuery for query - %s", query.c_str());
        return nullptr;
    }

    std::string error;
    auto nodes = document->select(query, error);
    if (!nodes) {
        log(LogLevel::Detail, "Node Not found in getNodeListForXQuery for query - %s - err( %s )",
            query.c_str(), error.c_str());
        return nullptr;
    }
    if (nodes->empty()) {
        return nullptr;
    }
    if (count != nullptr) {
        *count = static_cast<int>(nodes->size());
    }
    return &retainedObjects.emplace_back(std::move(*nodes));
}

const XmlNode* XMLParser::getNodeAtIndexFromNodeList(const XmlNodeList* list, int index) const {
    const Log log{logger, kComponent};
    if (!requireDocument()) {
        log(LogLevel::Detail, "Error in getNodeAtIndexFromNodeList");
        return nullptr;
    }
    if (list == nullptr) {
        log(LogLevel::Detail, "Error in getNodeAtIndexFromNodeList, OVNodeList is NULL");
        return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= list->size()) {
        log(LogLevel::Detail, "Error in getNodeAtIndexFromNodeList, invalid index - %d ", index);
        return nullptr;
    }
    return &(*list)[static_cast<size_t>(index)];
}

StringMap XMLParser::getMapFromNode(const XmlNode* node) const {
    const Log log{logger, kComponent};
    if (!requireDocument()) {
        log(LogLevel::Detail, "Error in getMapFromNode");
        return {};
    }
    if (node == nullptr) {
        log(LogLevel::Detail, "getMapFromNode ... node is null");
        return {};
    }
    StringMap children;
    for (const XmlNode& child : node->childElements()) {
        children.emplace(child.name(), child.text());
    }
    return children;
}

bool XMLParser::requireDocument() const {
    if (!document) {
        Log{logger, kComponent}(LogLevel::Detail, "XML Not initialized");
    }
    return document.has_value();
}

}  // namespace qdx
