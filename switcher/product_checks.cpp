#include <algorithm>
#include <cstring>

#include "product_records/installed/pim_db.h"
#include "product_records/product_installation_info.h"
#include "switcher/decision.h"
#include "utilities/text.h"

namespace qdx {
namespace {

bool carriesLeid(SessionHandle session, const ProductRecord& product, const std::string& leid) {
    const char* value = nullptr;
    const PimStatus status =
        pimDbGetProductMetaInfo(session, product.sapCode, product.productVersion,
                                product.processorFamily, ProductMetaKey::Leid, &value);
    return status == PimStatus::Ok && convertToString(value) == leid;
}

}  // namespace

bool isLeidInstalled(const std::string& leid) {
    SessionHandle session = nullptr;
    if (pimDbCreateSession(&session, /*writable=*/0) != PimStatus::Ok) {
        return false;
    }
    const OwnedPimSession closer(session);
    ProductRecord** products = nullptr;
    int* count = nullptr;
    if (pimDbGetInstalledProducts(session, &products, &count) != PimStatus::Ok) {
        return false;
    }
    return std::any_of(products, products + *count, [&](const ProductRecord* product) {
        return carriesLeid(session, *product, leid);
    });
}

bool isLeidInCachedFfc(const std::string& leid) {
    const std::string catalogue = ProductInstallationInfo().getCachedFFCXml();
    // Any user can write the catalogue, and could make std::string::find take quadratic time.
    return memmem(catalogue.data(), catalogue.size(), leid.data(), leid.size()) != nullptr;
}

}  // namespace qdx
