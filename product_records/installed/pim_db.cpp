#include "product_records/installed/pim_db.h"

#include "product_records/installed/session_registry.h"

namespace qdx {

PimStatus pimDbCreateSession(SessionHandle* handle, int writable) {
    if (handle == nullptr) {
        return PimStatus::InvalidArgument;
    }
    return createSession(sessionRegistry(), writable, handle);
}

PimStatus pimDbCloseSession(SessionHandle handle) {
    if (handle == nullptr) {
        return PimStatus::InvalidArgument;
    }
    if (!hasSession(sessionRegistry(), handle)) {
        return PimStatus::NoSuchSession;
    }
    removeSession(sessionRegistry(), handle);
    return PimStatus::Ok;
}

PimStatus pimDbGetInstalledProducts(SessionHandle handle, ProductRecord*** records, int** count) {
    PimSession* session = getSession(handle);
    if (session == nullptr || session->communicator() == nullptr) {
        return PimStatus::NoSuchSession;
    }
    return session->communicator()->getInstalledProductList(records, count);
}

PimStatus pimDbGetProductMetaInfo(SessionHandle handle, const char* sapCode,
                                  const char* productVersion, ProcessorFamily family,
                                  ProductMetaKey key, const char** value) {
    if (sapCode == nullptr || productVersion == nullptr || value == nullptr) {
        return PimStatus::InvalidArgument;
    }
    PimSession* session = getSession(handle);
    if (session == nullptr) {
        return PimStatus::NoSuchSession;
    }
    std::string text;
    const PimStatus status =
        session->communicator()->getProductMetaInfo(sapCode, productVersion, family, key, text);
    copyToSessionString(*session, text, value);
    return status;
}

}  // namespace qdx
