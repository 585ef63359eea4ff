#include "platform/xml_entities.h"

#include <libxml/SAX2.h>

namespace qdx::platform {
namespace {

// Entities may add this many bytes to a document, and its own size once more.
constexpr size_t kBaseBudget = size_t{8} << 20;

// Keeps entities that stand for next to nothing from being free.
constexpr size_t kCostOfALookup = 16;

// Comparing this many names costs as much as a byte.
constexpr size_t kComparisonsPerByte = 16;

// libxml2 reads a failed document to its end, out of the guard's sight. As a SAX1 parser it at
// least applies no attribute defaults on the way.
void failParse(xmlParserCtxt& parser) {
    parser.wellFormed = 0;
    parser.disableSAX = 1;
    parser.sax2 = 0;
}

void declareEntity(void* parser, const xmlChar* name, int type, const xmlChar* publicId,
                   const xmlChar* systemId, xmlChar* content) {
    xmlChar empty[] = "";
    if (type == XML_EXTERNAL_GENERAL_PARSED_ENTITY) {
        xmlSAX2EntityDecl(parser, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, empty);
    } else if (type == XML_EXTERNAL_PARAMETER_ENTITY) {
        xmlSAX2EntityDecl(parser, name, XML_INTERNAL_PARAMETER_ENTITY, nullptr, nullptr, empty);
    } else {
        xmlSAX2EntityDecl(parser, name, type, publicId, systemId, content);
    }
}

size_t sizeOfText(const xmlChar* text) {
    return static_cast<size_t>(xmlStrlen(text));
}

// About the memory that a copy of the siblings from `first` to `last` takes.
size_t sizeOfNodes(const xmlNode* first, const xmlNode* last) {
    size_t size = 0;
    for (const xmlNode* node = first; node != nullptr; node = node == last ? nullptr : node->next) {
        size += sizeof(xmlNode) + sizeOfText(node->name) + sizeOfText(node->content);
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        size += sizeOfNodes(node->children, node->last);
        for (const xmlAttr* each = node->properties; each != nullptr; each = each->next) {
            size += sizeof(xmlAttr) + sizeOfNodes(each->children, each->last);
        }
        for (const xmlNs* each = node->nsDef; each != nullptr; each = each->next) {
            size += sizeof(xmlNs) + sizeOfText(each->href);
        }
    }
    return size;
}

// The first use parses the entity's text, and so pays for the entities in it as it meets them.
// Later uses copy the nodes that came of that.
size_t costOf(const xmlEntity& entity) {
    return sizeOfText(entity.content) + sizeOfNodes(entity.children, entity.last);
}

// libxml2 compares each of an element's defaults with its attributes or the namespaces in scope.
// It does not tell of those that it then drops, so the DTD's declarations are counted.
size_t costOfDefaults(const xmlParserCtxt& parser, const xmlChar* name, const xmlChar* prefix,
                      int attributeCount) {
    const xmlElement* element = xmlGetDtdQElementDesc(xmlGetIntSubset(parser.myDoc), name, prefix);
    if (element == nullptr || xmlHashLookup2(parser.attsDefault, name, prefix) == nullptr) {
        return 0;
    }
    const size_t costOfOne =
        1 + static_cast<size_t>(attributeCount + parser.nsNr) / kComparisonsPerByte;
    size_t cost = 0;
    for (const xmlAttribute* each = element->attributes; each != nullptr; each = each->nexth) {
        cost += costOfOne;
    }
    return cost;
}

// When libxml2 2.9 finds a bomb of parameter entities it gives up without dropping its input, and
// then spins on that for ever. xmlStopParser would free inputs that are still in use.
void skipToEndOfInputs(xmlParserCtxt& parser) {
    for (int index = 0; index < parser.inputNr; ++index) {
        parser.inputTab[index]->cur = parser.inputTab[index]->end;
    }
}

}  // namespace

EntityGuard::EntityGuard(xmlParserCtxt& parser, size_t documentSize)
    : budget(kBaseBudget + documentSize) {
    parser._private = this;
    parser.sax->externalSubset = nullptr;
    parser.sax->entityDecl = declareEntity;
    parser.sax->startElementNs = startElement;
    parser.sax->getEntity = [](void* context, const xmlChar* name) {
        xmlEntity* entity = xmlSAX2GetEntity(context, name);
        // Given null, libxml2 would look the entity up by itself. One character does no harm.
        return chargeFor(context, entity) ? entity : xmlGetPredefinedEntity(BAD_CAST "quot");
    };
    parser.sax->getParameterEntity = [](void* context, const xmlChar* name) {
        xmlEntity* entity = xmlSAX2GetParameterEntity(context, name);
        return chargeFor(context, entity) ? entity : nullptr;
    };
}

bool EntityGuard::spend(void* parser, size_t cost) {
    auto& context = *static_cast<xmlParserCtxt*>(parser);
    auto& guard = *static_cast<EntityGuard*>(context._private);
    if (!guard.exhausted && cost <= guard.budget) {
        guard.budget -= cost;
        return true;
    }
    guard.exhausted = true;
    failParse(context);
    return false;
}

bool EntityGuard::chargeFor(void* parser, const xmlEntity* entity) {
    // In two steps, so that nothing is measured any more once the budget is gone.
    return spend(parser, kCostOfALookup) && (entity == nullptr || spend(parser, costOf(*entity)));
}

void EntityGuard::startElement(void* parser, const xmlChar* name, const xmlChar* prefix,
                               const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                               int attributeCount, int defaultedCount, const xmlChar** attributes) {
    size_t cost =
        costOfDefaults(*static_cast<xmlParserCtxt*>(parser), name, prefix, attributeCount);
    for (int index = 0; index < 2 * namespaceCount; ++index) {  // A prefix and a URI each.
        cost += sizeOfText(namespaces[index]);
    }
    if (spend(parser, cost)) {
        xmlSAX2StartElementNs(parser, name, prefix, uri, namespaceCount, namespaces, attributeCount,
                              defaultedCount, attributes);
    }
}

void failParseOnFatalError(const xmlError& error) {
    if (error.domain != XML_FROM_PARSER || error.ctxt == nullptr) {
        return;
    }
    auto& parser = *static_cast<xmlParserCtxt*>(error.ctxt);
    // At a text node above its limit, libxml2 stops for "no memory" and keeps what it has.
    if (error.level == XML_ERR_FATAL || error.code == XML_ERR_NO_MEMORY) {
        failParse(parser);
    }
    if (error.code == XML_ERR_ENTITY_LOOP && parser.instate == XML_PARSER_DTD) {
        skipToEndOfInputs(parser);
    }
}

}  // namespace qdx::platform
