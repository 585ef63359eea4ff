#pragma once

#include <libxml/parser.h>

#include <cstddef>

#include "platform/pinned.h"

namespace qdx::platform {

// Makes it safe for one parser to substitute entities, and has to live for as long as that parses.
// Nothing external is read: an external entity stands for the empty text and an external DTD is
// passed over. And all substitutions and attribute defaults share one budget, because libxml2's own
// limits miss bombs that are built from defaults or from a few large entities.
class EntityGuard : Pinned {
public:
    EntityGuard(xmlParserCtxt& parser, size_t documentSize);

    // Whether the budget ran out, in which case the document is incomplete.
    bool isExhausted() const { return exhausted; }

private:
    // Takes `cost` from the budget of that parser's guard, or fails the parse and answers false.
    static bool spend(void* parser, size_t cost);

    // Spends what substituting `entity` takes. Null stands for one that was never declared.
    static bool chargeFor(void* parser, const xmlEntity* entity);

    // Charges for an element's namespaces and defaults, which a DTD can add to every element.
    static void startElement(void* parser, const xmlChar* name, const xmlChar* prefix,
                             const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                             int attributeCount, int defaultedCount, const xmlChar** attributes);

    size_t budget;
    bool exhausted = false;
};

// Has to see every error of a guarded parser. After one that libxml2 cannot get over, it makes sure
// that the parse ends soon and gives no document.
void failParseOnFatalError(const xmlError& error);

}  // namespace qdx::platform
