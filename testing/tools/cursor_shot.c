/* The pointer's image as the X server shows it now, which a screenshot
 * leaves out: written as a PAM picture (RGBA) to the file given, and its
 * size, hot spot and name (when the cursor has one) on standard output.
 *
 *   cc -o cursor_shot cursor_shot.c -lX11 -lXfixes
 *   cursor_shot OUT.pam   ->  "32x32 hot 16,16 name -"
 */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: cursor_shot OUT.pam\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "cursor_shot: no display\n");
    return 1;
  }
  int event, error;
  if (!XFixesQueryExtension(d, &event, &error)) {
    fprintf(stderr, "cursor_shot: the display has no XFIXES\n");
    return 1;
  }
  XFixesCursorImage* c = XFixesGetCursorImage(d);
  if (!c) {
    fprintf(stderr, "cursor_shot: no cursor image\n");
    return 1;
  }
  FILE* f = fopen(argv[1], "wb");
  if (!f) {
    perror(argv[1]);
    return 1;
  }
  fprintf(f, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", c->width, c->height);
  for (unsigned i = 0; i < (unsigned)c->width * c->height; ++i) {
    /* ARGB, the colour premultiplied by its alpha. */
    const unsigned long p = c->pixels[i];
    const unsigned a = (p >> 24) & 255;
    unsigned rgb[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
    for (int k = 0; k < 3; ++k) {
      if (a != 0 && a != 255) rgb[k] = rgb[k] * 255 / a;
      fputc(rgb[k] > 255 ? 255 : (int)rgb[k], f);
    }
    fputc((int)a, f);
  }
  if (fclose(f) != 0) {
    perror(argv[1]);
    return 1;
  }
  printf("%ux%u hot %u,%u name %s\n", c->width, c->height, c->xhot, c->yhot,
         c->name && c->name[0] ? c->name : "-");
  XFree(c);
  XCloseDisplay(d);
  return 0;
}
