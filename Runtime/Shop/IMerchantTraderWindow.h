#pragma once

namespace Runtime::Shop {

class ITraderGiftQuest;

// The merchant window as the trader stand opens it.
class IMerchantTraderWindow {
public:
    virtual ~IMerchantTraderWindow() = default;
    // Whether the window opened in trader mode for this quest.
    virtual bool OpenForTrader(ITraderGiftQuest& quest) = 0;
};

} // namespace Runtime::Shop
