/*
 * Hands out tiles from the back of a list, passing over entries whose object has gone meanwhile,
 * and switches tiles off when they come back.
 */
#include "board/MjPool.h"

#include "board/UIMahjong.h"

UIMahjong* MjPool::PopMj() {
    while (!mjList.empty()) {
        engine::Ref<UIMahjong> ref = mjList.back();
        mjList.pop_back();
        if (UIMahjong* mj = ref.get()) {
            mj->gameObject()->SetActive(true);
            return mj;
        }
    }
    return UIMahjong::Create();
}

void MjPool::RecycleMj(UIMahjong* mj) {
    if (!mj || mj->IsDestroyed()) return;
    mj->gameObject()->SetParent(gameObject());
    mjList.push_back(mj->RefAs<UIMahjong>());
    mj->gameObject()->SetActive(false);
}
