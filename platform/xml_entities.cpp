#include "platform/xml_entities.h"

#include <libxml/SAX2.h>

namespace qdx::platform {
namespace {

// Entities may add this many bytes to a document, and its own size once more.
constexpr size_t kBaseBudget = size_t{8} << 20;

// Keeps entities that stand for next to nothing from being free.
constexpr size_t kCostOfALookup = 16;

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
        size += sizeof(xmlNode) + sizeOfText(node->content);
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

}  // namespace

EntityGuard::EntityGuard(xmlParserCtxt& parser, size_t documentSize)
    : budget(kBaseBudget + documentSize) {
    parser._private = this;
    parser.sax->externalSubset = nullptr;
    parser.sax->entityDecl = declareEntity;
    parser.sax->getEntity = [](void* context, const xmlChar* name) {
        return charge(context, xmlSAX2GetEntity(context, name));
    };
    parser.sax->getParameterEntity = [](void* context, const xmlChar* name) {
        return charge(context, xmlSAX2GetParameterEntity(context, name));
    };
}

xmlEntity* EntityGuard::charge(void* parser, xmlEntity* entity) {
    auto& context = *static_cast<xmlParserCtxt*>(parser);
    auto& guard = *static_cast<EntityGuard*>(context._private);
    if (entity != nullptr && !guard.exhausted) {
        // The first use parses the entity's text, and so pays for the entities in it as it meets
        // them. Later uses copy the nodes that came of that.
        const size_t cost = kCostOfALookup + sizeOfText(entity->content) +
                            sizeOfNodes(entity->children, entity->last);
        guard.exhausted = cost > guard.budget;
        guard.budget -= guard.exhausted ? 0 : cost;
    }
    if (guard.exhausted) {
        context.wellFormed = 0;  // Otherwise libxml2 looks the entity up again by itself.
        return nullptr;
    }
    return entity;
}

}  // namespace qdx::platform
