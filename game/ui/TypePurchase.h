#pragma once
// The level-type purchase of the menu's carousel, its stores: whether the stars are there, the
// charge and the unlock written together, the purchase remembered, and the DEFAULTER card made
// ready to play again. The count on the menu, the lock and the level that follows stay with the
// screen controller.
#include "engine/Handle.h"

class StarPurchase;

class TypePurchase {
public:
    // The DEFAULTER card of the carousel: the screen controller's field (the shop's builder sets
    // it there); the purchase works it through this.
    explicit TypePurchase(engine::Ref<StarPurchase>& defaulter) : defaulter_(defaulter) {}
    TypePurchase(const TypePurchase&) = delete;
    TypePurchase& operator=(const TypePurchase&) = delete;

    // The stars the account holds now: what a purchase is checked against and charged from.
    int Balance() const;
    // `amount` taken from `balance` and `levelType` unlocked: both stored, or neither.
    void Charge(int balance, int amount, int levelType);
    // The count has ended: the purchase's first-time guide is not owed again.
    void Completed();
    // The DEFAULTER type is the one chosen.
    bool DefaulterChosen() const;
    bool DefaulterUnlocked() const;
    // The DEFAULTER card, or nullptr when the shop built none.
    StarPurchase* DefaulterCard() const;

private:
    engine::Ref<StarPurchase>& defaulter_;
};
