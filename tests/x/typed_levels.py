"""What each key of an X server types at each of the four levels a user
reaches (plain, Shift, AltGr, Shift+AltGr): the server's whole keymap as
xkbcomp writes it out, compiled with libxkbcommon, the modifier keys
pressed as a user presses them (Shift: keycode 50; AltGr: keycode 108,
whatever keysym it has) and the key read through an xkb_state."""
import ctypes
import subprocess

_xkb = ctypes.CDLL("libxkbcommon.so.0")
_xkb.xkb_context_new.restype = ctypes.c_void_p
_xkb.xkb_context_new.argtypes = [ctypes.c_int]
_xkb.xkb_keymap_new_from_string.restype = ctypes.c_void_p
_xkb.xkb_keymap_new_from_string.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int]
_xkb.xkb_state_new.restype = ctypes.c_void_p
_xkb.xkb_state_new.argtypes = [ctypes.c_void_p]
_xkb.xkb_state_update_key.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_int]
_xkb.xkb_state_key_get_one_sym.restype = ctypes.c_uint32
_xkb.xkb_state_key_get_one_sym.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
_xkb.xkb_state_key_get_utf8.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_char_p, ctypes.c_size_t]
_xkb.xkb_keysym_get_name.argtypes = [ctypes.c_uint32, ctypes.c_char_p, ctypes.c_size_t]
_xkb.xkb_state_unref.argtypes = [ctypes.c_void_p]
_xkb.xkb_keymap_unref.argtypes = [ctypes.c_void_p]
_xkb.xkb_context_unref.argtypes = [ctypes.c_void_p]

SHIFT, ALTGR = 50, 108
LEVELS = ("plain", "Shift", "AltGr", "Shift+AltGr")
_PRESSED = {"plain": (), "Shift": (SHIFT,), "AltGr": (ALTGR,), "Shift+AltGr": (SHIFT, ALTGR)}


def _name(keysym):
    buf = ctypes.create_string_buffer(64)
    _xkb.xkb_keysym_get_name(keysym, buf, len(buf))
    return buf.value.decode()


def _typed(state, keycode):
    """The character the key types, else its keysym's name; None for nothing."""
    buf = ctypes.create_string_buffer(64)
    _xkb.xkb_state_key_get_utf8(state, keycode, buf, len(buf))
    text = buf.value.decode("utf-8", "replace")
    if text and text.isprintable():
        return text
    keysym = _xkb.xkb_state_key_get_one_sym(state, keycode)
    return _name(keysym) if keysym else None


def server_keymap(env):
    """The server's keymap as xkbcomp writes it out."""
    return subprocess.run(["xkbcomp", "-w", "0", "-xkb", env["DISPLAY"], "-"], env=env, capture_output=True,
                          check=True).stdout


def typed_with(keymap_text, keycode, held):
    """The keysym name the key types with the keys held, through an xkb_state."""
    context = _xkb.xkb_context_new(0)
    keymap = _xkb.xkb_keymap_new_from_string(context, keymap_text, 1, 0)
    if not keymap:
        _xkb.xkb_context_unref(context)
        raise RuntimeError("libxkbcommon could not compile the server's keymap")
    state = _xkb.xkb_state_new(keymap)
    for key in held:
        _xkb.xkb_state_update_key(state, key, 1)  # XKB_KEY_DOWN
    name = _name(_xkb.xkb_state_key_get_one_sym(state, keycode))
    _xkb.xkb_state_unref(state)
    _xkb.xkb_keymap_unref(keymap)
    _xkb.xkb_context_unref(context)
    return name


def typed_levels(keymap_text, keycodes):
    """{(keycode, level): what it types} for the keycodes given."""
    context = _xkb.xkb_context_new(0)
    keymap = _xkb.xkb_keymap_new_from_string(context, keymap_text, 1, 0)
    if not keymap:
        _xkb.xkb_context_unref(context)
        raise RuntimeError("libxkbcommon could not compile the server's keymap")
    out = {}
    for level in LEVELS:
        for keycode in keycodes:
            if keycode in _PRESSED[level]:
                continue
            state = _xkb.xkb_state_new(keymap)
            for held in _PRESSED[level]:
                _xkb.xkb_state_update_key(state, held, 1)  # XKB_KEY_DOWN
            out[(keycode, level)] = _typed(state, keycode)
            _xkb.xkb_state_unref(state)
    _xkb.xkb_keymap_unref(keymap)
    _xkb.xkb_context_unref(context)
    return out
