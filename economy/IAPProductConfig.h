// IAPProductConfig: the data asset of one store product.
#pragma once

#include <string>

namespace Quarn::Store {

/// One store product. Its store id says how it is paid: "AD" by a rewarded advertisement,
/// "FREE" for nothing, anything else is the store's product id. This first version holds the
/// store id; the store subsystem adds the product's items, counters and reward operation.
class IAPProductConfig {
public:
    virtual ~IAPProductConfig() = default;

    std::string store_product_id;
};

}  // namespace Quarn::Store
