// QuarnItem: an item reference (name and amount) of every reward, price and cost.
#include "framework/save/QuarnItem.h"

namespace Quarn::Common {

QuarnItem::QuarnItem(std::string name, Framework::Decimal amount)
    : itemName(std::move(name)), itemAmount(amount) {}

QuarnItem::QuarnItem(std::string name, Framework::Decimal amount, std::string fromName,
                     Framework::Decimal fromAmount)
    : itemName(std::move(name)),
      itemAmount(amount),
      alterFromItem(std::make_shared<QuarnItem>(std::move(fromName), fromAmount)) {}

QuarnItem::QuarnItem(std::string name, Framework::Decimal amount,
                     std::shared_ptr<QuarnItem> fromItem)
    : itemName(std::move(name)), itemAmount(amount), alterFromItem(std::move(fromItem)) {}

void QuarnItem::SetAlterItem(const QuarnItem& fromItem, std::string toName, std::int32_t toAmount) {
    // Copy first: fromItem is usually this very item.
    alterFromItem = std::make_shared<QuarnItem>(fromItem.itemName, fromItem.itemAmount);
    itemName = std::move(toName);
    itemAmount = Framework::Decimal(toAmount);
}

}  // namespace Quarn::Common
