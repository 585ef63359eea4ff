#include "platform/xml_document.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <climits>
#include <new>

#include "platform/pinned.h"
#include "platform/text_decoding.h"
#include "platform/xml_entities.h"

namespace qdx::platform {
namespace {

template <typename T, typename Release>
std::unique_ptr<T, Release> own(T* object, Release release) {
    return {object, release};
}

std::string toString(const xmlChar* text) {
    return text == nullptr ? "" : reinterpret_cast<const char*>(text);
}

// Takes this thread's libxml2 messages away from stderr and from the host's handlers while it
// lives. The parser's own options do not reach DTD warnings or XPath errors.
class ErrorCapture : Pinned {
public:
    ErrorCapture() {
        xmlSetGenericErrorFunc(nullptr, ignore);
        xmlSetStructuredErrorFunc(this, [](void* capture, auto* error) {
            static_cast<ErrorCapture*>(capture)->record(*error);
            failParseOnFatalError(*error);
        });
    }
    ~ErrorCapture() {
        xmlSetGenericErrorFunc(hostGenericContext, hostGenericHandler);
        xmlSetStructuredErrorFunc(hostStructuredContext, hostStructuredHandler);
    }

    std::string firstErrorOr(const char* fallback) const {
        return firstError[0] == '\0' ? fallback : firstError;
    }

private:
    static void ignore(void* /*context*/, const char* /*format*/, ...) {}

    // Allocates nothing, since no exception may pass through libxml2.
    void record(const xmlError& error) {
        if (firstError[0] == '\0' && error.level >= XML_ERR_ERROR && error.message != nullptr) {
            const std::string_view message = error.message;
            message.substr(0, message.find_last_not_of('\n') + 1).copy(firstError, kLongestError);
        }
    }

    xmlGenericErrorFunc hostGenericHandler = xmlGenericError;
    void* hostGenericContext = xmlGenericErrorContext;
    xmlStructuredErrorFunc hostStructuredHandler = xmlStructuredError;
    void* hostStructuredContext = xmlStructuredErrorContext;
    static constexpr size_t kLongestError = 255;
    char firstError[kLongestError + 1] = {};
};

// XML_PARSE_NOBLANKS only guesses at this, and also drops blanks that belong to a value.
void dropSpaceBetweenElements(xmlNode* element) {
    if (xmlFirstElementChild(element) == nullptr) {
        return;
    }
    for (xmlNode* next = element->children; next != nullptr;) {
        xmlNode* child = next;
        next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            dropSpaceBetweenElements(child);
        } else if (xmlIsBlankNode(child) != 0) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
    }
}

}  // namespace

std::string XmlNode::name() const {
    const bool hasPrefix =
        node->type == XML_ELEMENT_NODE && node->ns != nullptr && node->ns->prefix != nullptr;
    return (hasPrefix ? toString(node->ns->prefix) + ':' : "") + toString(node->name);
}

std::string XmlNode::text() const {
    return toString(own(xmlNodeGetContent(node), xmlFree).get());
}

std::vector<XmlNode> XmlNode::childElements() const {
    std::vector<XmlNode> elements;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            elements.emplace_back(child);
        }
    }
    return elements;
}

XmlDocument::XmlDocument(xmlDoc* document) : document(document, xmlFreeDoc) {}

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, std::string& error) {
    if (text.size() > INT_MAX) {
        throw XmlException("the text is too long");
    }
    if (!isValidUtf8(text)) {
        throw XmlException("the text is not UTF-8");
    }

    xmlInitParser();
    const ErrorCapture errors;
    const auto parser = own(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!parser) {
        throw std::bad_alloc();
    }
    // A new parser starts from the defaults that the host has set for its own documents.
    parser->options = 0;
    parser->sax->ignorableWhitespace = parser->sax->characters;

    EntityGuard entities(*parser, text.size());
    constexpr int kOptions =
        XML_PARSE_IGNORE_ENC | XML_PARSE_NOENT | XML_PARSE_NOCDATA | XML_PARSE_NONET;
    XmlDocument parsed(xmlCtxtReadMemory(parser.get(), text.data(), static_cast<int>(text.size()),
                                         nullptr, "UTF-8", kOptions));
    if (entities.isExhausted()) {
        error = "the entities or attribute defaults expand to too much";
        return std::nullopt;
    }
    if (!parsed.document) {
        error = errors.firstErrorOr("the text holds no document");
        return std::nullopt;
    }
    dropSpaceBetweenElements(xmlDocGetRootElement(parsed.document.get()));
    return parsed;
}

std::optional<XmlNodeList> XmlDocument::select(const std::string& expression,
                                               std::string& error) const {
    const ErrorCapture errors;
    const auto context = own(xmlXPathNewContext(document.get()), xmlXPathFreeContext);
    if (!context) {
        throw std::bad_alloc();
    }
    context->node = reinterpret_cast<xmlNode*>(document.get());
    const auto* query = reinterpret_cast<const xmlChar*>(expression.c_str());
    const auto result = own(xmlXPathEval(query, context.get()), xmlXPathFreeObject);
    if (!result || result->type != XPATH_NODESET) {
        error = errors.firstErrorOr("the expression does not select nodes");
        return std::nullopt;
    }

    XmlNodeList nodes;
    for (int index = 0; index < xmlXPathNodeSetGetLength(result->nodesetval); ++index) {
        const xmlNode* node = result->nodesetval->nodeTab[index];
        if (node->type != XML_NAMESPACE_DECL) {  // Those are no xmlNode, and go with the result.
            nodes.emplace_back(node);
        }
    }
    return nodes;
}

}  // namespace qdx::platform
