/* Reads pixels of the X screen for the end-to-end tests.
 *
 *   xprobe pixel X Y [X Y ...]   prints the colour of each root-window point as RRGGBB, one a line
 *   xprobe shot X Y W H FILE     writes that rectangle of the screen as a PNG file
 *   xprobe count X Y W H RRGGBB  prints how many pixels of that rectangle differ from RRGGBB
 *   xprobe dark X Y W H          prints how many pixels of that rectangle are dark (each
 *                                channel below 0x80), as text is drawn
 *   xprobe zoom WINDOW on|off    asks the window manager to maximise WINDOW or to restore it,
 *                                as its title-bar button does (an EWMH _NET_WM_STATE message)
 *   xprobe panel HEIGHT          maps a dock HEIGHT pixels high across the top of the screen,
 *                                which reserves that strip (_NET_WM_STRUT_PARTIAL), and keeps
 *                                it until the probe is ended
 *
 * The PNG is written with stored (uncompressed) deflate blocks, so the probe needs
 * nothing but Xlib. Coordinates are screen coordinates: Xvfb composites nothing, so the
 * root window's pixels are what the screen shows, a window manager's frames included;
 * the tests look only where no other window covers the one they probe.
 */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

static void rgbOf(XImage *image, int x, int y, unsigned char rgb[3])
{
    const unsigned long pixel = XGetPixel(image, x, y);
    rgb[0] = (unsigned char)((pixel & image->red_mask) >> shiftOf(image->red_mask));
    rgb[1] = (unsigned char)((pixel & image->green_mask) >> shiftOf(image->green_mask));
    rgb[2] = (unsigned char)((pixel & image->blue_mask) >> shiftOf(image->blue_mask));
}

static uint32_t crcTable[256];

static void makeCrcTable(void)
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

static uint32_t crcUpdate(uint32_t crc, const unsigned char *data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

static void putBigEndian32(unsigned char *out, uint32_t value)
{
    out[0] = (unsigned char)(value >> 24);
    out[1] = (unsigned char)(value >> 16);
    out[2] = (unsigned char)(value >> 8);
    out[3] = (unsigned char)value;
}

static int writeChunk(FILE *file, const char *type, const unsigned char *data, uint32_t length)
{
    unsigned char header[8];
    putBigEndian32(header, length);
    memcpy(header + 4, type, 4);
    uint32_t crc = crcUpdate(0xFFFFFFFFu, header + 4, 4);
    crc = crcUpdate(crc, data, length) ^ 0xFFFFFFFFu;
    unsigned char trailer[4];
    putBigEndian32(trailer, crc);
    return fwrite(header, 1, 8, file) == 8 && (length == 0 || fwrite(data, 1, length, file) == length)
           && fwrite(trailer, 1, 4, file) == 4;
}

static int writePng(const char *path, XImage *image, int width, int height)
{
    const size_t rowBytes = (size_t)width * 3 + 1;
    const size_t rawSize = rowBytes * (size_t)height;
    unsigned char *raw = malloc(rawSize);
    if (!raw)
        return 0;
    for (int y = 0; y < height; ++y) {
        unsigned char *row = raw + rowBytes * (size_t)y;
        row[0] = 0; /* filter: none */
        for (int x = 0; x < width; ++x)
            rgbOf(image, x, y, row + 1 + 3 * x);
    }

    /* zlib stream of stored blocks of at most 65535 bytes. */
    const size_t blocks = rawSize / 65535 + 1;
    const size_t zSize = 2 + rawSize + blocks * 5 + 4;
    unsigned char *z = malloc(zSize);
    if (!z) {
        free(raw);
        return 0;
    }
    size_t at = 0;
    z[at++] = 0x78;
    z[at++] = 0x01;
    uint32_t a = 1, b = 0;
    for (size_t done = 0; done < rawSize || done == 0;) {
        const size_t n = rawSize - done > 65535 ? 65535 : rawSize - done;
        z[at++] = done + n == rawSize ? 1 : 0;
        z[at++] = (unsigned char)(n & 0xFF);
        z[at++] = (unsigned char)(n >> 8);
        z[at++] = (unsigned char)(~n & 0xFF);
        z[at++] = (unsigned char)((~n >> 8) & 0xFF);
        memcpy(z + at, raw + done, n);
        for (size_t i = 0; i < n; ++i) {
            a = (a + raw[done + i]) % 65521;
            b = (b + a) % 65521;
        }
        at += n;
        done += n;
        if (n == 0)
            break;
    }
    putBigEndian32(z + at, (b << 16) | a);
    at += 4;

    unsigned char ihdr[13];
    putBigEndian32(ihdr, (uint32_t)width);
    putBigEndian32(ihdr + 4, (uint32_t)height);
    ihdr[8] = 8;  /* bit depth */
    ihdr[9] = 2;  /* colour type: RGB */
    ihdr[10] = 0; /* compression */
    ihdr[11] = 0; /* filter */
    ihdr[12] = 0; /* no interlace */

    makeCrcTable();
    FILE *file = fopen(path, "wb");
    int ok = file != NULL;
    if (ok) {
        static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ok = fwrite(signature, 1, 8, file) == 8 && writeChunk(file, "IHDR", ihdr, 13)
             && writeChunk(file, "IDAT", z, (uint32_t)at) && writeChunk(file, "IEND", NULL, 0);
        ok = (fclose(file) == 0) && ok;
    }
    free(z);
    free(raw);
    return ok;
}

static int differs(const unsigned char rgb[3], unsigned long colour)
{
    return (((unsigned long)rgb[0] << 16) | ((unsigned long)rgb[1] << 8) | rgb[2]) != colour;
}

/* Dark as text is drawn: every channel below half. */
static int isDark(const unsigned char rgb[3], unsigned long unused)
{
    (void)unused;
    return rgb[0] < 0x80 && rgb[1] < 0x80 && rgb[2] < 0x80;
}

/* Prints how many pixels of the rectangle X Y W H (four arguments) the test picks;
 * answers the exit status. */
static int printCount(Display *display, Window root, char **rect, int (*picked)(const unsigned char[3], unsigned long),
                      unsigned long arg)
{
    const int x = atoi(rect[0]), y = atoi(rect[1]), w = atoi(rect[2]), h = atoi(rect[3]);
    XImage *image = w > 0 && h > 0 ? XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap) : NULL;
    if (!image) {
        fprintf(stderr, "xprobe: cannot read %dx%d at %d,%d\n", w, h, x, y);
        return 1;
    }
    long count = 0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            unsigned char rgb[3];
            rgbOf(image, column, row, rgb);
            count += picked(rgb, arg) ? 1 : 0;
        }
    printf("%ld\n", count);
    XDestroyImage(image);
    return 0;
}

/* The EWMH message a pager sends to maximise a window both ways, or to restore it. */
static int zoom(Display *display, Window root, const char *window, const char *how)
{
    enum { kRemove = 0, kAdd = 1, kSourcePager = 2 };
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window)strtoul(window, NULL, 0);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = strcmp(how, "on") == 0 ? kAdd : kRemove;
    event.xclient.data.l[1] = (long)XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    event.xclient.data.l[2] = (long)XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    event.xclient.data.l[3] = kSourcePager;
    if (!event.xclient.window || !XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                                             &event)) {
        fprintf(stderr, "xprobe: cannot send the zoom message to %s\n", window);
        return 1;
    }
    XSync(display, False);
    return 0;
}

/* A panel as a desktop has one: a dock window across the top that the window manager
 * leaves out of the work area. Stays until the process is ended. */
static int panel(Display *display, Window root, int height)
{
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    if (height <= 0) {
        fprintf(stderr, "xprobe: bad panel height %d\n", height);
        return 2;
    }
    const Window dock = XCreateSimpleWindow(display, root, 0, 0, (unsigned)screenWidth, (unsigned)height, 0, 0,
                                            0x404040);
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    (unsigned char *)&type, 1);
    /* left, right, top, bottom, then the start and end of each strip along its edge */
    long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, screenWidth - 1, 0, 0};
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char *)strut, 12);
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char *)strut, 4);
    XMapWindow(display, dock);
    XSync(display, False);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: xprobe pixel X Y [X Y ...] | shot X Y W H FILE | count X Y W H RRGGBB"
                        " | dark X Y W H | zoom WINDOW on|off | panel HEIGHT\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xprobe: cannot open display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    int status = 0;

    if (strcmp(argv[1], "pixel") == 0 && argc >= 4 && argc % 2 == 0) {
        for (int i = 2; i + 1 < argc; i += 2) {
            const int x = atoi(argv[i]), y = atoi(argv[i + 1]);
            XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
            if (!image) {
                fprintf(stderr, "xprobe: cannot read pixel %d,%d\n", x, y);
                status = 1;
                break;
            }
            unsigned char rgb[3];
            rgbOf(image, 0, 0, rgb);
            printf("%02X%02X%02X\n", rgb[0], rgb[1], rgb[2]);
            XDestroyImage(image);
        }
    } else if (strcmp(argv[1], "shot") == 0 && argc == 7) {
        const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
        XImage *image = w > 0 && h > 0 ? XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap)
                                       : NULL;
        if (!image || !writePng(argv[6], image, w, h)) {
            fprintf(stderr, "xprobe: cannot write %s\n", argv[6]);
            status = 1;
        }
        if (image)
            XDestroyImage(image);
    } else if (strcmp(argv[1], "count") == 0 && argc == 7) {
        status = printCount(display, root, argv + 2, differs, strtoul(argv[6], NULL, 16));
    } else if (strcmp(argv[1], "dark") == 0 && argc == 6) {
        status = printCount(display, root, argv + 2, isDark, 0);
    } else if (strcmp(argv[1], "zoom") == 0 && argc == 4
               && (strcmp(argv[3], "on") == 0 || strcmp(argv[3], "off") == 0)) {
        status = zoom(display, root, argv[2], argv[3]);
    } else if (strcmp(argv[1], "panel") == 0 && argc == 3) {
        status = panel(display, root, atoi(argv[2]));
    } else {
        fprintf(stderr, "xprobe: bad arguments\n");
        status = 2;
    }
    XCloseDisplay(display);
    return status;
}
