#pragma once
// A data asset: a settings object edited as a JSON document and loaded by catalogue key.
#include "engine/core/Object.h"

#include <string>

namespace engine {

class Archive;

class DataAsset : public Object {
public:
    // Lists the asset's editor fields once (see Archive).
    virtual void Visit(Archive&) {}
    // The registered type name used by asset documents (DATA_ASSET_TYPE declares it).
    virtual const char* TypeName() const { return ""; }
    // The catalogue key it was loaded from.
    const std::string& key() const { return name(); }
};

} // namespace engine
