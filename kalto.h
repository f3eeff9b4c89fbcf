/*
 * kalto.h: device-independent 2D and 3D line drawing.
 *
 * An application starts a device by name, draws in world coordinates and
 * stops the device. Every point is multiplied by one 4x4 matrix (the current
 * transformation) into homogeneous clip coordinates, clipped to the view
 * volume -w <= x, y, z <= w, mapped into the current viewport in 16-bit device
 * units and handed to the device's driver.
 *
 * Coordinate spaces
 *   world     what the application draws in; the current matrix maps it to
 *   clip      homogeneous (x, y, z, w); visible where -w <= x, y, z <= w
 *   viewport  -1..1 spans the largest square on the device, from its origin
 *   device    signed 16-bit integers, origin bottom left, y growing upwards
 *
 * Errors are never returned: a misuse (drawing before vstart, a bad argument)
 * prints a fixed message naming the operation and ends the process with
 * status 1, after stopping the device so that no output is lost.
 *
 * Floating-point arguments are doubles and are stored as 32-bit floats.
 * Integer arguments are stored in the library's 16-bit (or 8-bit) fields.
 */
#ifndef KALTO_H
#define KALTO_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Row-major 4x4 matrix of 32-bit floats. Points are row vectors multiplied on
 * the left, p' = p x M: a translation lives in row 3. */
typedef float Matrix[4][4];

/* A homogeneous point or vector (x, y, z, w). */
typedef float Vector[4];

/* ------------------------------------------------------------------------
 * Devices
 *
 * Device names are matched as prefixes, case-sensitively, in this order:
 *   "hpgla1" "hpgla3" "hpgla4" "hpgla2" "hpgl" "dxy" "mswin"
 * so "hpgla4xyz" selects A4 and any other "hpgl..." name the A2 plotter.
 * An empty or null name reads the environment variable VDEVICE. An unknown
 * name ends the process with status 1.
 * ------------------------------------------------------------------------ */

/* Select and start a device and reset every default: full viewport, identity
 * matrices, current position at the origin, clipping on, the start-up font,
 * text size 0.05. A running device is stopped first. */
void vstart(const char *name);

/* Switch the running library to another device, keeping matrices, attributes,
 * the current position, the colour and the viewport's place on the device. */
void vnewdev(const char *name);

/* Stop the device: a plotter writes its closing commands and closes its file.
 * Output goes to standard output again afterwards. */
void vexit(void);

/* Copy the selected device's name ("(no device)" before any start) into buf
 * and return buf. buf must hold at least 12 bytes. */
char *getdevicename(char *buf);

/* Send plotter output to the file at path (created or truncated). Call it
 * before vstart; vexit returns to standard output. */
void voutput(const char *path);

/* The stream plotter output goes to. */
FILE *outputstream(void);

/* ------------------------------------------------------------------------
 * Device-level operations and queries
 * ------------------------------------------------------------------------ */

/* Wait for a key and return its character (-1 at once on a plotter). */
int getkey(void);
/* The character of a key being held, 0 if none (-1 on a plotter). */
int checkkey(void);
/* Pointer position in world coordinates on the plane z = 0; returns the
 * button bits 1 left, 2 right, 4 middle (-1 on a plotter). */
int locator(float *x, float *y);
/* Pointer position in -1..1 units of the device square; button bits. */
int slocator(float *x, float *y);
/* Fill the whole surface with the current colour. */
void clear(void);
/* Make colour i current (the pen number on a plotter). */
void color(int i);
/* Set colour-map entry i to red, green, blue (0..255 each). */
void mapcolor(int i, int r, int g, int b);
/* Number of colour planes of the device. */
int getdepth(void);
/* Whether polygons, hatching and text flush the device when they finish
 * (the low 8 bits are kept, so 256 switches it off). Needs no device. */
void setautosync(int onoff);
/* Make all output so far visible or sent. */
void vflush(void);
/* Height over width of the whole drawing surface. */
float getaspectratio(void);
/* Largest x and y device coordinates of the whole surface. */
void getsurfacesize(float *x, float *y);
/* How many times the surface is wider and taller than the square the full
 * viewport covers. */
void getsurfacefactors(float *x, float *y);
/* Preferred window position and size in pixels, used when the window device
 * starts. Negative values are refused; -1 (the initial value) means unset. */
void prefposition(int x, int y);
void prefsize(int width, int height);
void getprefgeometry(int *x, int *y, int *width, int *height);

/* ------------------------------------------------------------------------
 * The matrix stack
 *
 * The top of the stack holds the current transformation. A new transform
 * pre-multiplies it, so the transform given last acts on points first.
 * pushmatrix saves the whole matrix; popmatrix restores it.
 * ------------------------------------------------------------------------ */

void loadmatrix(const Matrix m);  /* replace the current matrix */
void multmatrix(const Matrix m);  /* current = m x current */
void pushmatrix(void);
void popmatrix(void);             /* fatal on the last level */
void getmatrix(Matrix dst);       /* copy out the current matrix */

/* Matrix helpers; they need no device. Results must not alias operands. */
void identmatrix(Matrix m);
void copymatrix(Matrix dst, const Matrix src);
void copytranspose(Matrix dst, const Matrix src);
void copyvector(Vector dst, const Vector src);
void mult4x4(Matrix res, const Matrix a, const Matrix b);          /* a x b */
void multvector(Vector res, const Vector v, const Matrix m);       /* v x m */
void multcolvector(Vector res, const Vector v, const Matrix m);    /* m x v */

/* ------------------------------------------------------------------------
 * Viewports
 *
 * A viewport is given in -1..1 units: -1 to 1 spans the largest square on
 * the device, measured from its origin; larger values reach the rest of a
 * wide surface. The stack keeps fractions, so a viewport keeps its place
 * when the device changes.
 * ------------------------------------------------------------------------ */

void viewport(double xleft, double xright, double ybottom, double ytop);
void pushviewport(void);
void popviewport(void);  /* fatal on the last level */
void getviewport(float *xleft, float *xright, float *ybottom, float *ytop);

/* ------------------------------------------------------------------------
 * Moves and lines
 *
 * The library draws like a pen from the current position. World moves are
 * lazy: the point is transformed by the next draw. The s-forms work in
 * screen units of the current viewport (-1..1 across its width and height,
 * measured from the device origin), bypass the matrix and clipping, and move
 * only the device pen.
 * ------------------------------------------------------------------------ */

void move(double x, double y, double z);
void move2(double x, double y);
void rmove(double dx, double dy, double dz);
void rmove2(double dx, double dy);   /* z becomes 0 */
void smove2(double x, double y);
void rsmove2(double dx, double dy);

void draw(double x, double y, double z);
void draw2(double x, double y);
void rdraw(double dx, double dy, double dz);
void rdraw2(double dx, double dy);   /* z becomes 0 */
void sdraw2(double x, double y);
void rsdraw2(double dx, double dy);

/* Clipping to the view volume: 0 switches it off, anything else on. With
 * clipping off, points are mapped without any test; device coordinates that
 * do not fit in 16 bits are clamped, and a point with w = 0 or a non-finite
 * coordinate is not drawn. */
void setclip(int onoff);

/* ------------------------------------------------------------------------
 * Text
 *
 * Two kinds of font. A Hershey font is read from a font file and drawn as
 * strokes through move and draw, so it is scaled by textsize, turned by
 * textang, transformed and clipped like any line. A hardware font ("small",
 * "large") is the device's own lettering, placed at the device pen position
 * if it fits in the viewport; its size is the device's, and textsize and
 * textang do not act on it.
 *
 * Font files are looked up as VFONTLIB/name, or, without VFONTLIB, in the
 * installed font directory and then in the build tree's; then as name itself.
 * vstart loads "futura.l" (else selects "small") and sets textsize(0.05, 0.05).
 *
 * Font units: a Hershey glyph's own coordinates. The font size is the larger
 * of the character cell's height and the fixed character width; textsize
 * makes it the given world width and height. Character codes start at 32;
 * string bytes 128..255 count as codes below 32.
 * ------------------------------------------------------------------------ */

/* Make a font current: a Hershey font file if one of that name loads, else
 * the device's hardware font of that name (fatal if it has none). The name
 * of the current font does nothing. A name beginning with '/' or '\' is
 * remembered by its part after the last '/' or '\'. */
void font(const char *name);
/* Read a Hershey font file and make it current: 1 if loaded, 0 if not found
 * or not a whole, consistent font file (the font in memory is then kept). */
int loadfontfile(const char *name);
/* Characters in the current Hershey font; 128 while a hardware font is
 * current. Needs no device. */
int fontcharcount(void);

/* World width and height of the font size (Hershey fonts only). */
void textsize(double width, double height);
/* Direction of Hershey text in degrees, counter-clockwise from world x. */
void textang(double angle);
/* Centre text on the current position (low 8 bits: 0 off, else on). */
void textcentering(int onoff);
/* Give every Hershey character the font's fixed width (low 8 bits). */
void textfixedwidth(int onoff);

/* World width of character c and the height of the character cell. */
void getcharsize(char c, float *width, float *height);
/* World width and height of the font size, or of one hardware character. */
float getfontwidth(void);
float getfontheight(void);
void getfontdims(float *width, float *height);
/* World width of s in the current font and size. */
float strlength(const char *s);

/* Draw a character or a string at the current position, which then stands
 * after it: along the text direction for Hershey text, along world x for
 * hardware text. drawchar takes a code (codes outside the font draw its first
 * or last glyph); drawstr centres the whole string when centring is on;
 * drawhstr draws the characters one by one from the current position. */
void drawchar(int c);
void drawhstr(const char *s);
void drawstr(const char *s);

/* Draw s stretched to fill the box of lower-left corner (x, y) exactly; the
 * text scale is restored afterwards. Hershey fonts only. */
void boxtext(double x, double y, double width, double height, const char *s);
/* Scale Hershey text so that n characters of the fixed width fill width and
 * the cell fills height; a later textsize replaces it. */
void boxfit(double width, double height, int n);

#ifdef __cplusplus
}
#endif

#endif /* KALTO_H */
