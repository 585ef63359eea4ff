#pragma once

#include <memory>
#include <string>

#include "product_records/installed/allocation_list.h"
#include "product_records/installed/pim_db_communicator.h"

namespace qdx {

// One connection, and the memory that was handed out for it.
class PimSession : Pinned {
public:
    ~PimSession() { close(); }

    PimStatus open(int writable) { return ownCommunicator->openPIMDb(writable); }

    // Closes the connection, whether or not that goes well, and releases all that was handed out.
    void close() {
        if (ownCommunicator) {
            ownCommunicator->closePIMDb();
        }
        ownCommunicator.reset();
        ownAllocations = {};
    }

    // Null after close().
    PIMWrapper::PIMDBCommunicator* communicator() { return ownCommunicator.get(); }
    AllocationList& allocations() { return ownAllocations; }

private:
    std::unique_ptr<PIMWrapper::PIMDBCommunicator> ownCommunicator =
        std::make_unique<PIMWrapper::PIMDBCommunicator>();
    AllocationList ownAllocations;
};

// Points `copy` at a copy of `text` that lives until the session closes.
inline void copyToSessionString(PimSession& session, const std::string& text, const char** copy) {
    *copy = session.allocations().add(copyToNewString(text));
}

}  // namespace qdx
