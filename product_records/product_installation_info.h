#pragma once

#include <memory>
#include <string>

#include "platform/pinned.h"
#include "product_records/installed/pim_db.h"
#include "product_records/payload/pdb_session.h"
#include "utilities/logging.h"

namespace qdx {

// The installers' records as one object. While it lives it holds a payload session and a read-only
// installed-product session. It asks neither anything, but the first has effects: an existing
// pdb.db gets its schema, owner and mode at the start, and brel.db is backed up at the end. A
// session that fails is logged and done without.
class ProductInstallationInfo : Pinned {
public:
    ProductInstallationInfo();
    ~ProductInstallationInfo();

    // The text of the cached catalogue, or the empty text when it cannot be had. Once the file has
    // given any text, it is not read again. Root does not follow a link in its place.
    std::string getCachedFFCXml() & { return answerFFCXml(/*keep=*/true); }

    // A facade that is about to go hands its text over, since a copy costs as much as the reading.
    std::string getCachedFFCXml() && { return answerFFCXml(/*keep=*/false); }

private:
    std::string answerFFCXml(bool keep);
    void readCachedFFCXml(const Log& log);

    std::unique_ptr<ILogger> logger;
    OwnedPdbSession payloadSession;
    OwnedPimSession productSession;
    std::string cachedFFCXml;
};

}  // namespace qdx
