#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;   // NOLINT(bugprone-reserved-identifier): libxml2's name.
struct _xmlNode;  // NOLINT(bugprone-reserved-identifier): libxml2's name.

// XML on libxml2. Nothing here prints, reads a file, or leaves one of libxml2's settings changed.
namespace qdx::platform {

// A view of a node, valid for as long as its document lives.
class XmlNode {
public:
    explicit XmlNode(const _xmlNode* node) : node(node) {}

    // The name as written, prefix included.
    std::string name() const;

    // All the text inside the node, in document order and untrimmed.
    std::string text() const;

    std::vector<XmlNode> childElements() const;

private:
    const _xmlNode* node;
};

using XmlNodeList = std::vector<XmlNode>;

// Thrown for a text that cannot even be handed to the XML engine.
class XmlException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlDocument {
public:
    // Parses `text` as UTF-8, whatever its declaration says, and throws XmlException when it is
    // not. The document's own entities are substituted and white space between elements is dropped.
    // Answers nothing and sets `error` when the text is not well-formed, is a bomb of entities or
    // defaults, or passes one of libxml2's limits.
    static std::optional<XmlDocument> parse(std::string_view text, std::string& error);

    // The nodes that an XPath expression selects, starting from the document node. Answers nothing
    // and sets `error` when the expression is faulty or gives something other than nodes.
    std::optional<XmlNodeList> select(const std::string& expression, std::string& error) const;

private:
    explicit XmlDocument(_xmlDoc* document);

    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> document;
};

}  // namespace qdx::platform
