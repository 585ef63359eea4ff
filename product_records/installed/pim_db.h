#pragma once

#include <memory>

#include "product_records/installed/pim_status.h"
#include "product_records/installed/product_record.h"

// Sessions on the installed-product database, for one thread at a time. All that a session hands
// out is its own and stays valid until it is closed. A handle that is not open answers
// NoSuchSession, and a null output or text InvalidArgument.
namespace qdx {

// The text of a UUID. It is the address that names the session: a copy of the text names none.
using SessionHandle = const char*;

// Read-only when `writable` is 0. Otherwise a missing database is created and an old one upgraded.
// On failure `handle` is unchanged and there is nothing to close.
PimStatus pimDbCreateSession(SessionHandle* handle, int writable);

// Forgets the session and answers Ok, even when its connection would not close.
// A null handle answers InvalidArgument.
PimStatus pimDbCloseSession(SessionHandle handle);

struct ClosePimSession {
    void operator()(SessionHandle handle) const { pimDbCloseSession(handle); }
};
using OwnedPimSession = std::unique_ptr<const char, ClosePimSession>;

// NotFound when no product is recorded. Only Ok writes the outputs.
PimStatus pimDbGetInstalledProducts(SessionHandle handle, ProductRecord*** records, int** count);

// NotFound when the product has no such value, and InvalidArgument for a family that is neither 32
// nor 64 bits. Once the session is found `value` is always written: empty, on a failure.
PimStatus pimDbGetProductMetaInfo(SessionHandle handle, const char* sapCode,
                                  const char* productVersion, ProcessorFamily family,
                                  ProductMetaKey key, const char** value);

}  // namespace qdx
