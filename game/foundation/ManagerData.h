#pragma once
// Base of the feature records saved by MySingleton<T, D>.
#include "game/Common.h"

#include <memory>

class ManagerData {
public:
    virtual ~ManagerData() = default;

    // Fills a new record with its starting values.
    virtual void Init() = 0;
    virtual void ActionDuringSerialition() {}
    virtual void ActionAfterSerialition() {}
    virtual void ActionDuringDeserialition() {}
    virtual void ActionAfterDeserialition() {}

    virtual void Visit(engine::Archive& a) = 0;

    // Makes a record as its construction would: initialised once.
    template <class D> static std::unique_ptr<D> Create() {
        auto d = std::make_unique<D>();
        d->Init();
        return d;
    }
};
