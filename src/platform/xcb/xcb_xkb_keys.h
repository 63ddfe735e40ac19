#pragma once
// The XKB server's own description of every key (its key types in use, its
// groups, actions, behaviours, explicit components and modifier maps), read
// as one GetMap reply and put back with SetMap. Writing a core keyboard
// mapping makes an XKB server guess groups and types from the core rows; a
// mapping saved this way comes back exactly.
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace morva {

// Whether the server has XKB; asks once per connection.
bool useXkb(xcb_connection_t *connection);

// The reply as the server sent it; empty when the server has no XKB.
bool readXkbKeys(xcb_connection_t *connection, std::vector<uint8_t> &keys, std::string &error);

// Puts keys (as readXkbKeys gave them) back.
bool writeXkbKeys(xcb_connection_t *connection, const std::vector<uint8_t> &keys, std::string &error);

// Drops what the layout fixed of the keys (their key types, whether compat
// interpretations give them actions): the server then makes their XKB
// description anew from the core rows written next, as it does for a key
// the layout left to it. Without this a French AltGr key stays one level
// wide and without actions, whatever is written to it.
bool clearExplicitComponents(xcb_connection_t *connection, const std::bitset<256> &keycodes, std::string &error);

} // namespace morva
