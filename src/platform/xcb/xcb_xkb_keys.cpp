#include "xcb_xkb_keys.h"
#include "xcb_reply.h"

// xkb.h names a field "explicit", which C++ reserves.
#define explicit explicit_components
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace morva {

namespace {
// Everything that describes a key, without the key types themselves: a
// core mapping makes the server choose other types for its keys, never
// change the list of types.
constexpr uint16_t kKeyParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                               XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                               XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_MODIFIER_MAP |
                               XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

// The parts of every key, asked for in full: the ranges do not count.
xcb_xkb_get_map_reply_t *getMap(xcb_connection_t *connection, uint16_t parts)
{
    const auto cookie = xcb_xkb_get_map(connection, XCB_XKB_ID_USE_CORE_KBD, parts, /*partial*/ 0,
                                        /*types*/ 0, 0, /*syms*/ 0, 0, /*actions*/ 0, 0, /*behaviors*/ 0, 0,
                                        /*virtualMods*/ 0, /*explicit*/ 0, 0, /*modmap*/ 0, 0, /*vmodmap*/ 0, 0);
    return xcb_xkb_get_map_reply(connection, cookie, nullptr);
}

// A SetMap request for the parts present, with the counts of the reply
// they were read in.
xcb_xkb_set_map_request_t setMapHeader(const xcb_xkb_get_map_reply_t &r, uint16_t present)
{
    xcb_xkb_set_map_request_t request = {};
    request.deviceSpec = XCB_XKB_ID_USE_CORE_KBD;
    request.present = present;
    request.minKeyCode = r.minKeyCode;
    request.maxKeyCode = r.maxKeyCode;
    request.firstKeySym = r.firstKeySym;
    request.nKeySyms = r.nKeySyms;
    request.totalSyms = r.totalSyms;
    request.firstKeyAction = r.firstKeyAction;
    request.nKeyActions = r.nKeyActions;
    request.totalActions = r.totalActions;
    request.firstKeyBehavior = r.firstKeyBehavior;
    request.nKeyBehaviors = r.nKeyBehaviors;
    request.totalKeyBehaviors = r.totalKeyBehaviors;
    request.firstKeyExplicit = r.firstKeyExplicit;
    request.nKeyExplicit = r.nKeyExplicit;
    request.totalKeyExplicit = r.totalKeyExplicit;
    request.firstModMapKey = r.firstModMapKey;
    request.nModMapKeys = r.nModMapKeys;
    request.totalModMapKeys = r.totalModMapKeys;
    request.firstVModMapKey = r.firstVModMapKey;
    request.nVModMapKeys = r.nVModMapKeys;
    request.totalVModMapKeys = r.totalVModMapKeys;
    request.virtualMods = r.virtualMods;
    return request;
}

// Sends SetMap with parts already laid out as the protocol has them
// (libxcb's own SetMap miscounts the length of these parts and aborts the
// program); the server's error, if any.
xcb_generic_error_t *sendSetMap(xcb_connection_t *connection, xcb_xkb_set_map_request_t request, const void *parts,
                                size_t partsSize)
{
    // The first two pieces are libxcb's own.
    struct iovec pieces[4];
    pieces[2].iov_base = &request;
    pieces[2].iov_len = sizeof request;
    pieces[3].iov_base = const_cast<void *>(parts);
    pieces[3].iov_len = partsSize;
    const xcb_protocol_request_t kind = {2, &xcb_xkb_id, XCB_XKB_SET_MAP, 1};
    const xcb_void_cookie_t cookie = {xcb_send_request(connection, XCB_REQUEST_CHECKED, pieces + 2, &kind)};
    return xcb_request_check(connection, cookie);
}
} // namespace

bool useXkb(xcb_connection_t *connection)
{
    XcbReply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    return use && use->supported;
}

bool readXkbKeys(xcb_connection_t *connection, std::vector<uint8_t> &keys, std::string &error)
{
    keys.clear();
    XcbReply<xcb_xkb_get_map_reply_t> map(getMap(connection, kKeyParts));
    if (!map) {
        error = "the X server did not describe its keys (XKB)";
        return false;
    }
    const size_t size = 32 + size_t(map->length) * 4;
    keys.resize(size);
    map->sequence = 0; // not part of the description: equal keymaps read equal
    std::memcpy(keys.data(), map.get(), size);
    return true;
}

bool writeXkbKeys(xcb_connection_t *connection, const std::vector<uint8_t> &keys, std::string &error)
{
    if (keys.size() < sizeof(xcb_xkb_get_map_reply_t)) {
        error = "the saved XKB description is incomplete";
        return false;
    }
    // A copy, aligned for the reply's fields.
    XcbReply<xcb_xkb_get_map_reply_t> saved(static_cast<xcb_xkb_get_map_reply_t *>(std::malloc(keys.size())));
    std::memcpy(saved.get(), keys.data(), keys.size());
    const xcb_xkb_get_map_reply_t *r = saved.get();
    if (32 + size_t(r->length) * 4 != keys.size()) {
        error = "the saved XKB description is incomplete";
        return false;
    }
    // Without key types, the reply's parts are laid out as SetMap takes
    // them, padding and all: they go back as they came.
    const uint16_t present = r->present & kKeyParts;
    if (present != r->present) {
        error = "the saved XKB description has parts that cannot be put back";
        return false;
    }
    const size_t partsSize = keys.size() - sizeof(xcb_xkb_get_map_reply_t);
    XcbReply<xcb_generic_error_t> refused(
        sendSetMap(connection, setMapHeader(*r, present), xcb_xkb_get_map_map(r), partsSize));
    if (refused) {
        error = "the X server refused the saved XKB description (error " + std::to_string(refused->error_code) + ")";
        return false;
    }
    return true;
}

bool clearExplicitComponents(xcb_connection_t *connection, const std::bitset<256> &keycodes, std::string &error)
{
    XcbReply<xcb_xkb_get_map_reply_t> map(getMap(connection, XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS));
    if (!map) {
        error = "the X server did not describe its keys (XKB)";
        return false;
    }
    // The reply holds only the keys with explicit components: keep those
    // of other keys. SetMap clears the whole range and sets what is listed.
    const auto *listed = static_cast<const xcb_xkb_set_explicit_t *>(xcb_xkb_get_map_map(map.get()));
    std::vector<xcb_xkb_set_explicit_t> kept;
    for (int i = 0; i < map->totalKeyExplicit; ++i) {
        if (!keycodes[listed[i].keycode])
            kept.push_back(listed[i]);
    }
    if (kept.size() == map->totalKeyExplicit)
        return true;
    std::vector<uint8_t> parts((kept.size() * sizeof(xcb_xkb_set_explicit_t) + 3) / 4 * 4, 0);
    if (!kept.empty())
        std::memcpy(parts.data(), kept.data(), kept.size() * sizeof(xcb_xkb_set_explicit_t));
    xcb_xkb_set_map_request_t request = setMapHeader(*map, XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS);
    request.totalKeyExplicit = static_cast<uint8_t>(kept.size());
    XcbReply<xcb_generic_error_t> refused(sendSetMap(connection, request, parts.data(), parts.size()));
    if (refused) {
        error = "the X server refused to free the keys from their layout (error "
                + std::to_string(refused->error_code) + ")";
        return false;
    }
    return true;
}

} // namespace morva
