#pragma once

#include <libxml/parser.h>

#include <cstddef>

#include "platform/pinned.h"

namespace qdx::platform {

// Makes it safe for one parser to substitute entities, and has to live for as long as that parses.
// Nothing external is read: an external entity stands for the empty text and an external DTD is
// passed over. And all substitutions share one budget, because libxml2's own limits miss bombs that
// are built from a few large entities.
class EntityGuard : Pinned {
public:
    EntityGuard(xmlParserCtxt& parser, size_t documentSize);

    // Whether the budget ran out, in which case the document is incomplete.
    bool isExhausted() const { return exhausted; }

private:
    // Answers `entity` if the budget covers substituting it, and fails the parse otherwise.
    static xmlEntity* charge(void* parser, xmlEntity* entity);

    size_t budget;
    bool exhausted = false;
};

}  // namespace qdx::platform
