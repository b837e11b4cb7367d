/* Preloaded into a program by bench/window_idle.sh: counts the renderer's draw calls (copies, geometry,
 * fills) per presented frame and prints the mean at exit, so that the bare program can draw as many. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

/* Each wrapper here takes the place of the SDL function of the same name, adds to one of two
   shared counters and passes the call on to the real function. The first call of each wrapper
   finds its target through Next, which also arranges the report at exit. The counters are plain
   integers, so the totals rely on the drawing calls coming from one thread. */
static long long draws, presents;

static void Report(void) {
    /* Without a present there is no mean to divide for, so nothing is printed. 300 draws in 120
       presents print 2.5 a frame. */
    if (presents > 0)
        fprintf(stderr, "draw_count: %lld draws in %lld presents, %.1f a frame\n", draws, presents,
                (double)draws / (double)presents);
}

static void* Next(const char* name) {
    static int registered;
    /* Next runs once per wrapped function; without this guard the report would be printed as many
       times. */
    if (!registered) {
        registered = 1;
        atexit(Report);
    }
    /* RTLD_NEXT searches only the libraries after this one; a default lookup could return the
       wrapper itself, which would then call itself forever. */
    return dlsym(RTLD_NEXT, name);
}

/* Counts calls, not shapes: SDL_RenderFillRects with 50 rectangles adds 1, and a call that returns
   an error counts too. */
#define COUNTED(ret, name, params, args) \
    ret name params {                    \
        static ret(*real) params;        \
        if (!real) real = Next(#name);   \
        ++draws;                         \
        return real args;                \
    }

COUNTED(int, SDL_RenderCopy, (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d),
        (r, t, s, d))
COUNTED(int, SDL_RenderCopyF, (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d),
        (r, t, s, d))
COUNTED(int, SDL_RenderCopyEx,
        (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d, double a, const SDL_Point* c,
         SDL_RendererFlip f),
        (r, t, s, d, a, c, f))
COUNTED(int, SDL_RenderCopyExF,
        (SDL_Renderer * r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d, double a,
         const SDL_FPoint* c, SDL_RendererFlip f),
        (r, t, s, d, a, c, f))
COUNTED(int, SDL_RenderGeometry,
        (SDL_Renderer * r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* i, int ni),
        (r, t, v, n, i, ni))
COUNTED(int, SDL_RenderFillRectF, (SDL_Renderer * r, const SDL_FRect* rect), (r, rect))
COUNTED(int, SDL_RenderFillRectsF, (SDL_Renderer * r, const SDL_FRect* rects, int n), (r, rects, n))
COUNTED(int, SDL_RenderFillRect, (SDL_Renderer * r, const SDL_Rect* rect), (r, rect))
COUNTED(int, SDL_RenderFillRects, (SDL_Renderer * r, const SDL_Rect* rects, int n), (r, rects, n))

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))Next("SDL_RenderPresent");
    ++presents;
    real(r);
}
