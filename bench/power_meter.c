// Preloaded into the game in a window by bench/power.py: measures what the game costs the machine
// without changing the game.
//
// - Once a second (at SDL_PollEvent, which the game's loop calls every frame) it appends
//   "sample SECONDS CPU_SECONDS PRESENTS" to $ZENTLE_POWER_OUT: the time since the start, the
//   processor time of the whole process (every thread: the software rasteriser's too) and the
//   number of SDL_RenderPresent calls so far.
// - With $ZENTLE_POWER_REPLAY_AT=SECONDS it also records the renderer calls of every presented
//   frame (clear, colours, blend modes, clip rectangles, fills, geometry). At that time it draws the
//   last presented frame again $ZENTLE_POWER_REPLAY_FRAMES times (default 120), presenting each,
//   appends "replay FRAMES CPU_SECONDS WALL_SECONDS" and ends the process: the processor time one
//   frame of that scene costs, the same way for any build of the game.
// - With $ZENTLE_POWER_DIFF set as well it appends, for every presented frame, the first renderer
//   call that differs from the frame before ("diff op N kind K texture T count C at X Y alpha A"):
//   what keeps a scene presenting.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum OpKind { OP_CLEAR, OP_CLIP, OP_NOCLIP, OP_BLEND, OP_COLOR, OP_FILL, OP_GEOMETRY };

typedef struct {
    int kind;
    SDL_Rect rect;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_Texture* texture;
    size_t first, count;  // into the vertex store (unindexed triangles)
} Op;

typedef struct {
    Op* ops;
    size_t nops, capOps;
    SDL_Vertex* verts;
    size_t nverts, capVerts;
} Frame;

static Frame g_building, g_last;
static int g_record = -1;  // -1: not decided yet
static double g_replayAt = 0;
static int g_replayFrames = 120;
static double g_start = -1, g_nextSample = 0;
static long long g_presents = 0;
static int g_replaying = 0;

static double clockSeconds(clockid_t id) {
    struct timespec ts;
    clock_gettime(id, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

static void setup(void) {
    if (g_record >= 0) return;
    const char* at = getenv("ZENTLE_POWER_REPLAY_AT");
    g_replayAt = at ? atof(at) : 0;
    g_record = g_replayAt > 0;
    const char* n = getenv("ZENTLE_POWER_REPLAY_FRAMES");
    if (n && atoi(n) > 0) g_replayFrames = atoi(n);
    g_start = clockSeconds(CLOCK_MONOTONIC);
    g_nextSample = 1;
}

static void writeLine(const char* line) {
    const char* file = getenv("ZENTLE_POWER_OUT");
    if (!file || !*file) return;
    FILE* f = fopen(file, "a");
    if (!f) return;
    fputs(line, f);
    fclose(f);
}

static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

static Op* push(int kind) {
    if (!g_record || g_replaying) return NULL;
    Frame* f = &g_building;
    if (f->nops == f->capOps) {
        f->capOps = f->capOps ? f->capOps * 2 : 256;
        f->ops = realloc(f->ops, f->capOps * sizeof(Op));
    }
    Op* op = &f->ops[f->nops++];
    memset(op, 0, sizeof *op);
    op->kind = kind;
    return op;
}

int SDL_RenderClear(SDL_Renderer* r) {
    setup();
    if (g_record && !g_replaying) {
        g_building.nops = 0;
        g_building.nverts = 0;
    }
    push(OP_CLEAR);
    return ((int (*)(SDL_Renderer*))real("SDL_RenderClear"))(r);
}

int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Op* op = push(rect ? OP_CLIP : OP_NOCLIP);
    if (op && rect) op->rect = *rect;
    return ((int (*)(SDL_Renderer*, const SDL_Rect*))real("SDL_RenderSetClipRect"))(r, rect);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    Op* op = push(OP_BLEND);
    if (op) op->blend = mode;
    return ((int (*)(SDL_Renderer*, SDL_BlendMode))real("SDL_SetRenderDrawBlendMode"))(r, mode);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
    Op* op = push(OP_COLOR);
    if (op) op->r = cr, op->g = cg, op->b = cb, op->a = ca;
    return ((int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8))real("SDL_SetRenderDrawColor"))(r, cr, cg, cb, ca);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Op* op = push(OP_FILL);
    if (op && rect) op->rect = *rect;
    return ((int (*)(SDL_Renderer*, const SDL_Rect*))real("SDL_RenderFillRect"))(r, rect);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    Op* op = push(OP_GEOMETRY);
    if (op) {
        Frame* f = &g_building;
        const size_t n = idx ? (size_t)ni : (size_t)nv;
        while (f->nverts + n > f->capVerts) {
            f->capVerts = f->capVerts ? f->capVerts * 2 : 4096;
            f->verts = realloc(f->verts, f->capVerts * sizeof(SDL_Vertex));
        }
        for (size_t i = 0; i < n; ++i) f->verts[f->nverts + i] = v[idx ? idx[i] : (int)i];
        op->texture = t;
        op->first = f->nverts;
        op->count = n;
        f->nverts += n;
    }
    return ((int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int))real("SDL_RenderGeometry"))(
        r, t, v, nv, idx, ni);
}

static void replayFrame(SDL_Renderer* r, const Frame* f) {
    for (size_t i = 0; i < f->nops; ++i) {
        const Op* op = &f->ops[i];
        switch (op->kind) {
            case OP_CLEAR: SDL_RenderClear(r); break;
            case OP_CLIP: SDL_RenderSetClipRect(r, &op->rect); break;
            case OP_NOCLIP: SDL_RenderSetClipRect(r, NULL); break;
            case OP_BLEND: SDL_SetRenderDrawBlendMode(r, op->blend); break;
            case OP_COLOR: SDL_SetRenderDrawColor(r, op->r, op->g, op->b, op->a); break;
            case OP_FILL: SDL_RenderFillRect(r, &op->rect); break;
            case OP_GEOMETRY:
                SDL_RenderGeometry(r, op->texture, f->verts + op->first, (int)op->count, NULL, 0);
                break;
        }
    }
}

static SDL_Renderer* g_renderer;

void SDL_RenderPresent(SDL_Renderer* r) {
    setup();
    g_renderer = r;
    ++g_presents;
    if (g_record && !g_replaying && getenv("ZENTLE_POWER_DIFF") && g_last.nops > 0) {
        // What changed since the last presented frame: the first call that differs.
        for (size_t i = 0; i < g_building.nops; ++i) {
            const Op *a = &g_building.ops[i], *b = i < g_last.nops ? &g_last.ops[i] : NULL;
            int same = b && a->kind == b->kind && a->texture == b->texture && a->count == b->count &&
                       memcmp(&a->rect, &b->rect, sizeof a->rect) == 0;
            if (same && a->kind == OP_GEOMETRY)
                same = memcmp(g_building.verts + a->first, g_last.verts + b->first, a->count * sizeof(SDL_Vertex)) == 0;
            if (same) continue;
            char line[200];
            const SDL_Vertex* v = a->kind == OP_GEOMETRY ? g_building.verts + a->first : NULL;
            snprintf(line, sizeof line, "diff op %zu kind %d texture %p count %zu at %.1f %.1f alpha %d\n", i, a->kind,
                     (void*)a->texture, a->count, v ? v->position.x : 0.f, v ? v->position.y : 0.f, v ? v->color.a : 0);
            writeLine(line);
            break;
        }
    }
    if (g_record && !g_replaying) {  // the frame just drawn becomes the one to replay
        Frame t = g_last;
        g_last = g_building;
        g_building = t;
        g_building.nops = g_building.nverts = 0;
    }
    ((void (*)(SDL_Renderer*))real("SDL_RenderPresent"))(r);
}

int SDL_PollEvent(SDL_Event* e) {
    setup();
    const double now = clockSeconds(CLOCK_MONOTONIC) - g_start;
    if (now >= g_nextSample) {
        char line[160];
        snprintf(line, sizeof line, "sample %.3f %.6f %lld\n", now, clockSeconds(CLOCK_PROCESS_CPUTIME_ID), g_presents);
        writeLine(line);
        g_nextSample = (double)(long)now + 1;
    }
    if (g_record && now >= g_replayAt && g_renderer && g_last.nops > 0) {
        g_replaying = 1;
        replayFrame(g_renderer, &g_last);  // warms every texture and the pipeline; not counted
        ((void (*)(SDL_Renderer*))real("SDL_RenderPresent"))(g_renderer);
        const double cpu0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = clockSeconds(CLOCK_MONOTONIC);
        for (int i = 0; i < g_replayFrames; ++i) {
            replayFrame(g_renderer, &g_last);
            ((void (*)(SDL_Renderer*))real("SDL_RenderPresent"))(g_renderer);
        }
        const double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, wall = clockSeconds(CLOCK_MONOTONIC) - wall0;
        char line[160];
        snprintf(line, sizeof line, "replay %d %.6f %.6f\n", g_replayFrames, cpu, wall);
        writeLine(line);
        _exit(0);
    }
    return ((int (*)(SDL_Event*))real("SDL_PollEvent"))(e);
}
