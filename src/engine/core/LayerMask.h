// A set of physics layers, authored as a list of layer names (["Guys", "Field"]) or a number.
#pragma once

#include <cstdint>

#include "engine/core/Project.h"
#include "engine/core/Reflect.h"

namespace burrow {

// Bit i stands for layer i: layers 0 and 3 together give the value 9.
struct LayerMask {
    uint32_t value = 0;
    // The range test must come before the shift, since shifting by a negative amount or by 32 and
    // more is undefined.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
    operator uint32_t() const { return value; }
};

template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& j, LayerMask& m, const ReadContext& c) {
        if (j.is_number_unsigned() || j.is_number_integer()) {
            // Only the low 32 bits are kept, so -1 selects every layer.
            m.value = static_cast<uint32_t>(j.get<int64_t>());
            return;
        }
        if (!j.is_array()) c.Fail("expected a list of layer names or a number");
        m.value = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string()) c.At(i).Fail("expected a layer name");
            int layer = Project::LayerIndex(j[i].get<std::string>());
            if (layer < 0) c.At(i).Fail("unknown layer \"" + j[i].get<std::string>() + "\"");
            // Naming a layer twice sets the same bit again and changes nothing.
            m.value |= 1u << layer;
        }
    }
    static void Write(const LayerMask& m, Json& j) {
        // Names are written even for a mask authored as a number.
        j = Json::array();
        for (int i = 0; i < 32; ++i)
            if (m.Contains(i)) j.push_back(Project::LayerName(i));
    }
};

}  // namespace burrow
