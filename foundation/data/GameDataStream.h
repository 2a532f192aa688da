#pragma once
// GameData and its records as the save file's object stream (MS-NRBF), both ways.
//
// The stream is the one a .NET program with these record classes in a library named
// Assembly-CSharp writes with its binary formatter: bare class names, members in
// declaration order, lists as the platform's generic List`1 (_items sized to the list's
// capacity, _size, _version), the steering enum as a one-member record written in
// place, dates as ticks with their kind. Such a program reads our files and we read its.
//
// Reading: only the record classes of this graph (and lists of them) are accepted, from
// any library name; members are matched by name. A member the stream lacks keeps the
// fresh record's value, except a result record, which reads as absent (so that
// UpdateFromSaveData keeps the live one). Null text reads as empty, a null list as
// empty, a null list entry is skipped; a wrong type anywhere fails the whole stream.
// Stateless; any thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/NrbfWriter.h"
#include "foundation/data/GameData.h"

class GameDataStream {
public:
    // The library record's text: the .NET assembly that holds the record classes.
    static constexpr std::string_view kLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // "System.Collections.Generic.List`1[[<element>, <kLibrary>]]"
    static std::string ListTypeName(std::string_view elementClass);

    // A null record writes a stream whose root is null.
    static engine::NrbfWriteResult Encode(const GameData* data);

    struct Decoded {
        bool ok = false;
        std::shared_ptr<GameData> data;  // set exactly when ok
        std::string error;
    };
    static Decoded Decode(std::span<const uint8_t> bytes);
};
