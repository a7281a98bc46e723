// The drawing, text, sound, vector-art and web libraries are opened when the engine first calls
// into them, not when the process starts. Linked the usual way they bring about a hundred and
// twenty shared objects, every one mapped and relocated before main() (their own builds bind
// every symbol at load); a headless run that draws nothing, plays nothing and fetches nothing
// never needs them.
//
// Each function the engine calls is defined here under its own name and forwards to the
// library's definition, looked up once on its first call. The declarations come from the
// libraries' own headers, so a forwarder whose signature differs from the header's does not
// compile. A library that cannot be opened ends the process with the loader's message and exit
// code 127, as a missing library of a linked program does at start. Programs that link a library
// themselves (tests, benchmarks that draw) keep working: the library is already open and the
// lookup finds its definition.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The sonames of the packages the Makefile installs.
constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kTtf = "libSDL2_ttf-2.0.so.0";
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kCairo = "libcairo.so.2";
constexpr const char* kGlib = "libglib-2.0.so.0";
constexpr const char* kGobject = "libgobject-2.0.so.0";
constexpr const char* kRsvg = "librsvg-2.so.2";
constexpr const char* kCurl = "libcurl.so.4";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "trickbox: %s\n", what != nullptr ? what : "cannot load a library");
    std::fflush(stderr);
    std::_Exit(127);
}

// The library's own definition of `name` (opening an open library gives its handle again; the
// lookup searches that library and its dependencies, never these forwarders).
void* Symbol(const char* library, const char* name) {
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr)
        Fail(::dlerror());
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr)
        Fail(::dlerror());
    return symbol;
}

template <typename F>
F Resolve(const char* library, const char* name) {
    return reinterpret_cast<F>(Symbol(library, name));
}

}  // namespace

// A forwarder: `ret name params` with its arguments `args`.
#define TB_FORWARD(library, ret, name, params, args)                               \
    extern "C" ret name params {                                                  \
        static const auto real = Resolve<decltype(&name)>(library, #name);        \
        return real args;                                                         \
    }

// ---- SDL ---------------------------------------------------------------------------------------
TB_FORWARD(kSdl, SDL_BlendMode, SDL_ComposeCustomBlendMode,
           (SDL_BlendFactor sc, SDL_BlendFactor dc, SDL_BlendOperation co, SDL_BlendFactor sa,
            SDL_BlendFactor da, SDL_BlendOperation ao),
           (sc, dc, co, sa, da, ao))
TB_FORWARD(kSdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
           (Uint32 flags, int w, int h, int depth, Uint32 format), (flags, w, h, depth, format))
TB_FORWARD(kSdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * w, int index, Uint32 flags),
           (w, index, flags))
TB_FORWARD(kSdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * s), (s))
TB_FORWARD(kSdl, SDL_Texture*, SDL_CreateTexture,
           (SDL_Renderer * r, Uint32 format, int access, int w, int h), (r, format, access, w, h))
TB_FORWARD(kSdl, SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * r, SDL_Surface* s),
           (r, s))
TB_FORWARD(kSdl, SDL_Window*, SDL_CreateWindow,
           (const char* title, int x, int y, int w, int h, Uint32 flags),
           (title, x, y, w, h, flags))
TB_FORWARD(kSdl, void, SDL_Delay, (Uint32 ms), (ms))
TB_FORWARD(kSdl, void, SDL_DestroyRenderer, (SDL_Renderer * r), (r))
TB_FORWARD(kSdl, void, SDL_DestroyTexture, (SDL_Texture * t), (t))
TB_FORWARD(kSdl, void, SDL_DestroyWindow, (SDL_Window * w), (w))
TB_FORWARD(kSdl, void, SDL_FreeSurface, (SDL_Surface * s), (s))
TB_FORWARD(kSdl, const char*, SDL_GetError, (void), ())
TB_FORWARD(kSdl, Uint64, SDL_GetPerformanceCounter, (void), ())
TB_FORWARD(kSdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
TB_FORWARD(kSdl, int, SDL_GetRendererInfo, (SDL_Renderer * r, SDL_RendererInfo* info), (r, info))
TB_FORWARD(kSdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * r, int* w, int* h), (r, w, h))
TB_FORWARD(kSdl, void, SDL_GetWindowSize, (SDL_Window * win, int* w, int* h), (win, w, h))
TB_FORWARD(kSdl, Uint32, SDL_GetWindowID, (SDL_Window * win), (win))
TB_FORWARD(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
TB_FORWARD(kSdl, SDL_bool, SDL_IntersectRect, (const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* out),
           (a, b, out))
TB_FORWARD(kSdl, int, SDL_PollEvent, (SDL_Event * e), (e))
TB_FORWARD(kSdl, int, SDL_PushEvent, (SDL_Event * e), (e))
TB_FORWARD(kSdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
TB_FORWARD(kSdl, int, SDL_RenderClear, (SDL_Renderer * r), (r))
TB_FORWARD(kSdl, int, SDL_RenderFillRect, (SDL_Renderer * r, const SDL_Rect* rect), (r, rect))
TB_FORWARD(kSdl, int, SDL_RenderFlush, (SDL_Renderer * r), (r))
TB_FORWARD(kSdl, int, SDL_RenderGeometry,
           (SDL_Renderer * r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* i, int ni),
           (r, t, v, nv, i, ni))
TB_FORWARD(kSdl, void, SDL_RenderPresent, (SDL_Renderer * r), (r))
TB_FORWARD(kSdl, int, SDL_RenderReadPixels,
           (SDL_Renderer * r, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
           (r, rect, format, pixels, pitch))
TB_FORWARD(kSdl, int, SDL_RenderSetClipRect, (SDL_Renderer * r, const SDL_Rect* rect), (r, rect))
TB_FORWARD(kSdl, int, SDL_RenderSetViewport, (SDL_Renderer * r, const SDL_Rect* rect), (r, rect))
TB_FORWARD(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
TB_FORWARD(kSdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * r, SDL_BlendMode m), (r, m))
TB_FORWARD(kSdl, int, SDL_SetRenderDrawColor, (SDL_Renderer * r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca),
           (r, cr, cg, cb, ca))
TB_FORWARD(kSdl, int, SDL_SetRenderTarget, (SDL_Renderer * r, SDL_Texture* t), (r, t))
TB_FORWARD(kSdl, int, SDL_SetTextureBlendMode, (SDL_Texture * t, SDL_BlendMode m), (t, m))
TB_FORWARD(kSdl, void, SDL_SetWindowMinimumSize, (SDL_Window * win, int w, int h), (win, w, h))
TB_FORWARD(kSdl, int, SDL_UpdateTexture,
           (SDL_Texture * t, const SDL_Rect* rect, const void* pixels, int pitch),
           (t, rect, pixels, pitch))

// ---- text --------------------------------------------------------------------------------------
TB_FORWARD(kTtf, void, TTF_CloseFont, (TTF_Font * f), (f))
TB_FORWARD(kTtf, int, TTF_FontLineSkip, (const TTF_Font* f), (f))
TB_FORWARD(kTtf, int, TTF_Init, (void), ())
TB_FORWARD(kTtf, TTF_Font*, TTF_OpenFont, (const char* file, int size), (file, size))
TB_FORWARD(kTtf, void, TTF_Quit, (void), ())
TB_FORWARD(kTtf, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * f, const char* text, SDL_Color c),
           (f, text, c))
TB_FORWARD(kTtf, int, TTF_SizeUTF8, (TTF_Font * f, const char* text, int* w, int* h),
           (f, text, w, h))
TB_FORWARD(kTtf, int, TTF_WasInit, (void), ())

// ---- sound -------------------------------------------------------------------------------------
TB_FORWARD(kMixer, int, Mix_AllocateChannels, (int n), (n))
TB_FORWARD(kMixer, void, Mix_CloseAudio, (void), ())
TB_FORWARD(kMixer, void, Mix_FreeChunk, (Mix_Chunk * c), (c))
TB_FORWARD(kMixer, void, Mix_FreeMusic, (Mix_Music * m), (m))
TB_FORWARD(kMixer, int, Mix_HaltChannel, (int channel), (channel))
TB_FORWARD(kMixer, int, Mix_HaltMusic, (void), ())
TB_FORWARD(kMixer, int, Mix_Init, (int flags), (flags))
TB_FORWARD(kMixer, Mix_Music*, Mix_LoadMUS, (const char* file), (file))
TB_FORWARD(kMixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
TB_FORWARD(kMixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunk),
           (frequency, format, channels, chunk))
TB_FORWARD(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* c, int loops),
           (channel, c, loops))
TB_FORWARD(kMixer, int, Mix_PlayMusic, (Mix_Music * m, int loops), (m, loops))
TB_FORWARD(kMixer, int, Mix_Playing, (int channel), (channel))
TB_FORWARD(kMixer, int, Mix_PlayingMusic, (void), ())
TB_FORWARD(kMixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len))
TB_FORWARD(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
TB_FORWARD(kMixer, int, Mix_VolumeMusic, (int volume), (volume))

// ---- vector art --------------------------------------------------------------------------------
TB_FORWARD(kCairo, cairo_t*, cairo_create, (cairo_surface_t * s), (s))
TB_FORWARD(kCairo, void, cairo_destroy, (cairo_t * c), (c))
TB_FORWARD(kCairo, cairo_surface_t*, cairo_image_surface_create, (cairo_format_t f, int w, int h),
           (f, w, h))
TB_FORWARD(kCairo, unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * s), (s))
TB_FORWARD(kCairo, int, cairo_image_surface_get_stride, (cairo_surface_t * s), (s))
TB_FORWARD(kCairo, void, cairo_surface_destroy, (cairo_surface_t * s), (s))
TB_FORWARD(kCairo, void, cairo_surface_flush, (cairo_surface_t * s), (s))
TB_FORWARD(kGlib, void, g_error_free, (GError * e), (e))
TB_FORWARD(kGobject, void, g_object_unref, (gpointer o), (o))
TB_FORWARD(kRsvg, gboolean, rsvg_handle_get_intrinsic_size_in_pixels,
           (RsvgHandle * h, gdouble* w, gdouble* ht), (h, w, ht))
TB_FORWARD(kRsvg, RsvgHandle*, rsvg_handle_new_from_data,
           (const guint8* data, gsize size, GError** error), (data, size, error))
TB_FORWARD(kRsvg, gboolean, rsvg_handle_render_document,
           (RsvgHandle * h, cairo_t* c, const RsvgRectangle* viewport, GError** error),
           (h, c, viewport, error))

// ---- web ---------------------------------------------------------------------------------------
TB_FORWARD(kCurl, void, curl_easy_cleanup, (CURL * c), (c))
TB_FORWARD(kCurl, CURL*, curl_easy_init, (void), ())
TB_FORWARD(kCurl, CURLcode, curl_easy_perform, (CURL * c), (c))
TB_FORWARD(kCurl, const char*, curl_easy_strerror, (CURLcode code), (code))
TB_FORWARD(kCurl, CURLcode, curl_global_init, (long flags), (flags))

// The two calls with a variable argument pass on the one argument they take, read as the kind
// the option or information number says it is (the number ranges are the library's own).
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    using Real = CURLcode (*)(CURL*, CURLoption, ...);
    static const auto real = Resolve<Real>(kCurl, "curl_easy_setopt");
    std::va_list ap;
    va_start(ap, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(curl, option, va_arg(ap, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = real(curl, option, va_arg(ap, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = real(curl, option, va_arg(ap, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = real(curl, option, va_arg(ap, curl_off_t));
    } else {
        result = real(curl, option, va_arg(ap, void*));
    }
    va_end(ap);
    return result;
}

extern "C" CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    using Real = CURLcode (*)(CURL*, CURLINFO, ...);
    static const auto real = Resolve<Real>(kCurl, "curl_easy_getinfo");
    std::va_list ap;
    va_start(ap, info);
    void* out = va_arg(ap, void*);  // every kind of information is written through a pointer
    va_end(ap);
    return real(curl, info, out);
}
