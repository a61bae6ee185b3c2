#pragma once
// The gift dialog.
#include "app/DialogTemplate.h"
#include "app/Define.h"
#include "app/UIDialog.h"

class UITipGetGift : public UIDialog {
public:
    void SetGift(Define::GiftType type, int giftnum, const std::string& desc) { (void)type; (void)giftnum; (void)desc; }
    static void RegisterTemplate() { DialogTemplate::Register<UITipGetGift>(); }
};
