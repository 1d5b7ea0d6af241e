// QuarnItem: an item reference (name and amount) of every reward, price and cost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/values/Decimal.h"

namespace Quarn::Common {

/// An item of a reward, price or cost: an item name (a save field name such as
/// "Currency_Gold", a scroll name, or another name its receiver understands), a decimal amount,
/// and, for display, the item it was converted from. Shared by reference; whoever builds a
/// list owns it.
class QuarnItem {
public:
    /// An item without a former item.
    QuarnItem(std::string name, Framework::Decimal amount);
    /// An item converted from a new item (fromName, fromAmount).
    QuarnItem(std::string name, Framework::Decimal amount, std::string fromName,
              Framework::Decimal fromAmount);
    /// An item converted from the given item (the same object).
    QuarnItem(std::string name, Framework::Decimal amount, std::shared_ptr<QuarnItem> fromItem);

    const std::string& ItemName() const { return itemName; }
    Framework::Decimal ItemAmount() const { return itemAmount; }
    void SetItemAmount(Framework::Decimal amount) { itemAmount = amount; }
    const std::shared_ptr<QuarnItem>& AlterFromItem() const { return alterFromItem; }

    /// Keeps a copy of fromItem's name and amount as the former item, then becomes
    /// (toName, toAmount); passing the item itself is the normal use (a scroll turned into
    /// stones keeps its former name and amount for display).
    void SetAlterItem(const QuarnItem& fromItem, std::string toName, std::int32_t toAmount);

private:
    std::string itemName;
    Framework::Decimal itemAmount;
    std::shared_ptr<QuarnItem> alterFromItem;
};

}  // namespace Quarn::Common
