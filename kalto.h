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
 * status 1, after stopping the device so that no output is lost. The
 * guarded twins at the end of this header (trymove...) return instead.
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
 *   "svg" "ps" "postscript" "png"
 * so "hpgla4xyz" selects A4 and any other "hpgl..." name the A2 plotter.
 * "svg", "ps" (or "postscript") and "png" write a picture file to the
 * output stream, complete when the device stops.
 * An empty or null name reads the environment variable VDEVICE. An unknown
 * name ends the process with status 1.
 * "mswin" and "png" are optional parts of the library: a build without one
 * keeps its name, and starting it ends the process with status 1 and "kalto:
 * the window device is not part of this build" (or "the png device").
 * ------------------------------------------------------------------------ */

/* Select and start a device and reset every default: full viewport, identity
 * matrices, current position at the origin, clipping on, the start-up font,
 * text size 0.05. A running device is stopped first. */
void vstart(const char *name);

/* Switch the running library to another device, keeping matrices, attributes,
 * the current position, the colour and the viewport's place on the device. */
void vnewdev(const char *name);

/* Stop the device: a plotter writes its closing commands, a picture-file
 * device completes its document, and a file from voutput is closed. Output
 * goes to standard output again afterwards. A failed write of the output ends
 * the process with status 1. */
void vexit(void);

/* Copy the selected device's name ("(no device)" before any start) into buf
 * and return buf. buf must hold at least 12 bytes. */
char *getdevicename(char *buf);

/* Send plotter and picture-file output to the file at path (created or
 * truncated). Call it before vstart; vexit returns to standard output. */
void voutput(const char *path);

/* The stream plotter and picture-file output goes to. */
FILE *outputstream(void);

/* ------------------------------------------------------------------------
 * The window device and the application entry
 *
 * "mswin" draws into a window of its own: a square of two thirds of the
 * screen width, or the size given to prefsize, in eight initial colours
 * (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white;
 * mapcolor sets entries 0..255). What is drawn reaches the screen at most
 * one frame (16 ms) later while the program goes on calling the library, at
 * once when it waits for a key, and when the device stops. Closing the
 * window ends the program with status 0 at its next drawing call or key
 * wait; a fatal error is shown in a message box and ends it with status 1
 * once the box is closed.
 *
 * A window program may define kaltomain instead of main and link the
 * kaltomain library, whose main builds the argument vector as the
 * application shell does: "kalto" first, then the words of the command line
 * (the process arguments joined by blanks, split again at blanks). The
 * program ends when kaltomain returns, with status 0. A program with its own
 * main can start "mswin" as well.
 * ------------------------------------------------------------------------ */

void kaltomain(int argc, char **argv);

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
 * Modelling transforms
 *
 * These pre-multiply the current matrix in place, so they act on points
 * before everything already in it: after rotate(90, 'z') a translate(1, 0, 0)
 * moves points along the turned x axis, world y. locator ignores them: it
 * inverts the matrix as the last projection, loadmatrix or multmatrix left it.
 * Angles are in degrees; a positive angle turns counter-clockwise seen from
 * the positive end of the axis (rotate(90, 'z') takes x to y).
 * ------------------------------------------------------------------------ */

void translate(double x, double y, double z);
/* axis is the character 'x', 'y' or 'z' in either case (only the low 8 bits
 * count); any other is fatal and leaves the matrix as it was. */
void rotate(double angle, int axis);

/* ------------------------------------------------------------------------
 * Projections and viewing
 *
 * A projection replaces the current matrix; the viewing transformation
 * (lookat or polarview) and then the modelling transforms are given after
 * it, since each pre-multiplies. The eye looks along -z; near and far are
 * distances in front of it. Equal opposite planes, a zero aspect ratio and a
 * field of view of exactly 0 or 180 degrees are fatal.
 * ------------------------------------------------------------------------ */

/* Perspective with a vertical field of view in degrees; aspect is width over
 * height of the view. */
void perspective(double fov, double aspect, double near, double far);
/* Perspective frustum given by its edges on the near plane. */
void window(double left, double right, double bottom, double top, double near, double far);
/* Parallel projection of the box left..right, bottom..top, -near..-far. */
void ortho(double left, double right, double bottom, double top, double near, double far);
/* Parallel projection of the rectangle left..right, bottom..top for 2D work;
 * z is only flipped, so -1 <= z <= 1 stays visible. */
void ortho2(double left, double right, double bottom, double top);

/* Eye at (vx, vy, vz) looking at (px, py, pz), then turned by twist degrees
 * about the line of sight. Without up() the view keeps world y upwards as
 * far as it can (eye and reference point equal: no turn at all); after up()
 * the up vector given there points up, and an eye equal to the reference
 * point, a zero up vector or an up vector along the line of sight is fatal. */
void lookat(double vx, double vy, double vz, double px, double py, double pz, double twist);
/* Eye at distance dist from the origin looking at it: inc is the angle from
 * the z axis, azim the angle in the xy plane from -y towards x (polarview(d,
 * 90, 90, 0) puts the eye at (d, 0, 0)); then turned by twist. Degrees. */
void polarview(double dist, double azim, double inc, double twist);
/* The up vector lookat uses from now on. Needs no device; every vstart
 * forgets it. */
void up(double x, double y, double z);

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
 * Polygons
 *
 * A polygon of up to 128 vertices is transformed by the current matrix,
 * clipped to the view volume (it may gain vertices where it is cut) and
 * either filled, or outlined, or outlined and then hatched: covered with
 * parallel lines in its own x-y coordinates at the hatch angle and pitch
 * (lines at z of the first vertex, then the outline once more). Fill and
 * hatching exclude each other; with both off polygons are outlined. With
 * back-face removal on, a polygon whose device image turns the wrong way
 * (clockwise by default; one whose first three vertices are collinear also
 * counts as clockwise) draws nothing. A polygon can be given as an array or
 * built from ordinary move and draw calls between openpoly and closepoly.
 * vstart turns fill, hatching and back-face removal off and sets the hatch
 * angle 0 and pitch 0.1.
 * ------------------------------------------------------------------------ */

/* Fill on or off (the low 8 bits count); turns hatching off. Before the first
 * vstart these three switches do nothing. */
void fillmode(int onoff);
/* Hatching on or off; turns fill off. */
void hatchmode(int onoff);
/* Removal of back faces on or off. */
void backfacemode(int onoff);
/* Which polygons are back faces: clockwise ones when flag is not 0 (the
 * initial setting, kept across vstart), counterclockwise ones when it is 0.
 * Orientation is as seen on the device, y up. */
void backfaceclockwise(int flag);

/* Draw the polygon v[0..n-1]; afterwards the current position is v[0]. More
 * than 128 vertices is fatal; n <= 0 draws nothing and moves nothing. With
 * hatching on, v is read twice but never changed. */
void poly(int n, float v[][3]);
/* The same with z = 0. */
void poly2(int n, float v[][2]);

/* Start a polygon at the current position: until closepoly, move restarts it
 * at its point and draw adds a vertex (fatal after the 128th); nothing is
 * drawn. Another openpoly starts afresh. */
void openpoly(void);
/* Draw the polygon collected since openpoly; the current position becomes its
 * last vertex. Without an open polygon it does nothing. */
void closepoly(void);

/* The rectangle with corners (x1, y1) and (x2, y2) at z = 0. Outlined, it is
 * four lines ending at (x1, y1); filled or hatched, a polygon ending at
 * (x1, y2), or the four vertices added to an open polygon. */
void rect(double x1, double y1, double x2, double y2);

/* Hatch lines run at angle degrees clockwise from the x axis (0 horizontal,
 * 90 vertical). */
void hatchang(double angle);
/* Distance between hatch lines, at right angles to them, in the polygon's own
 * units. Any value is kept; a pitch that is not positive, or that would need
 * more than 131072 lines across the polygon, hatches nothing (the outline is
 * still drawn twice). */
void hatchpitch(double pitch);

/* ------------------------------------------------------------------------
 * Hidden lines
 *
 * With hidden-line mode on, what goes through the 3D path is collected
 * instead of drawn: lines (move and draw, Hershey text, hatching) and
 * polygons (poly, poly2, rect, openpoly ... closepoly). Polygons are opaque.
 * When the scene ends (hiddenflush, the mode turned off, clear, vnewdev,
 * vexit or a fatal end) the parts that the eye sees are drawn through the
 * ordinary clipping and mapping, in the order they were given, on any
 * device: a line behind a polygon is cut where it passes behind the
 * polygon's edge or through its plane, and a filled polygon shows only what
 * nothing in front of it covers. A line lying on a polygon or along its edge
 * stays visible; a back face removed by backfacemode is not drawn but still
 * hides. Hardware text and the s-forms (smove2, sdraw2...) are not
 * collected: they are drawn at once. The scene is clipped to the view
 * volume even with clipping off. vstart turns the mode off; it stays on
 * across vnewdev. docs/hidden-lines.md gives the tolerances.
 * ------------------------------------------------------------------------ */

/* Hidden-line mode on or off (the low 8 bits count). Turning it off draws
 * the scene collected so far; turning it on while it is on does nothing. */
void hiddenlines(int onoff);
/* Draw the scene collected so far and start a new one; the mode stays on.
 * Does nothing with the mode off. */
void hiddenflush(void);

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

/* ------------------------------------------------------------------------
 * Plot files
 *
 * plotfile reads a pen plotter's command stream, HP-GL and HP-GL/2 or the
 * DXY command set (a file whose first command has two letters is HP-GL, one
 * letter DXY), and draws it on the current device through the calls above,
 * so it works on every device: pen n becomes colour n (pen 1 until the file
 * picks one; while pen 0, no pen, is held nothing is drawn), a label becomes
 * hardware text ("large" for characters of 4 mm or more, else "small"; the
 * direction of the text is not kept), and a filled area becomes a filled or
 * hatched polygon (an area of more than 128 points or of several rings is
 * filled with lines 0.3 mm apart, a pixel on the window and png devices).
 * Line types are drawn as separate dashes. Only a file's first page is
 * drawn. docs/kaltoplot.md lists every command read.
 *
 * Units and fitting: the extent of what the files ink is scaled to fill the
 * current viewport, centred, with its aspect kept. With PLOTTRUESIZE, on a
 * device with a paper size (the plotters, svg and postscript), a plotter
 * unit is 0.025 mm (HP-GL) or 0.1 mm (DXY) and the files' origin is the
 * viewport's lower left corner; what falls outside the viewport is clipped.
 * The window and png devices have no paper size: they fit as without it.
 *
 * With PLOTOPTIMIZE the strokes of each pen are put in the order that keeps
 * the pen-up travel short, from the home position (0, 0): a line may be
 * drawn backwards, lines that meet end to start become one, and each pen is
 * picked once, in the order the drawing first uses it; filled areas and
 * labels stay whole. Without it the files are drawn as they come, in memory
 * that does not grow with them (fitted, they are read twice, standard input
 * kept in a temporary file meanwhile).
 *
 * Afterwards the matrix, the viewport, the current position and fill and
 * hatch mode are as they were; the colour and the font are the last the
 * files used. A file is outside input: what cannot be read in it stops the
 * reading there (a number without digits or beyond 2^30, a coordinate
 * scaled beyond 1e15, a label without its terminator or longer than 65536
 * bytes, a byte an encoded polyline cannot hold, a polygon of more than
 * 65536 points, bytes where a command should begin), and what came before
 * it is drawn. Escape sequences, and unknown commands or commands with
 * parameters they cannot take, are skipped and counted.
 * ------------------------------------------------------------------------ */

/* Flags of plotfile and plotfiles, or-ed together. */
enum { PLOTTRUESIZE = 1, PLOTOPTIMIZE = 2 };

/* What a drawing holds. Lengths are millimetres. */
typedef struct {
  long strokes;      /* pen-down runs, filled areas and labels */
  double pendownmm;  /* drawn with the pen down (an area by its outline) */
  double penupmm;    /* travelled with the pen up, from the home position */
  long lifts;        /* times the pen rises to travel */
  long penchanges;   /* times a pen other than the one held is picked */
  long pages;        /* pages with ink */
  long escapes;      /* escape sequences skipped */
  long skipped;      /* unknown commands, or parameters a command cannot take */
} PlotStats;

/* Draw the plot files paths[0..n-1] on the current device as one drawing,
 * each file read from the plotter's initial state; "-" is standard input
 * (a null path cannot be read: "(null): no file name").
 * Returns 1 when every file was read to its end; 0 when one could not be,
 * and then what came before the fault is drawn and later files are not.
 * Without a started device it is fatal. */
int plotfiles(int n, const char *const paths[], int flags);
/* The same for one file. */
int plotfile(const char *path, int flags);
/* Why the last plotfile or plotfiles returned 0: "FILE: byte N: what" (the
 * byte counted from 1), or "FILE: reason" for a file that cannot be opened
 * or read; "" after a whole reading. FILE is "standard input" for "-". */
const char *ploterror(void);
/* The statistics of the last plotfile or plotfiles: the drawing as read, and
 * as drawn (in the device's millimetres where it has a paper size, in the
 * files' own elsewhere). Either pointer may be null. */
void plotstats(PlotStats *input, PlotStats *output);

/* ------------------------------------------------------------------------
 * Guarded calls
 *
 * For a program that must go on after a fatal error (a language binding, a
 * long-running service), every call above except kaltomain has a guarded
 * twin: its name with "try" in front, the same arguments, and an int
 * result. trymove(x, y, z) is move(x, y, z), returning 0 when the call ran
 * to its end and -1 when it met a fatal error. A call with a result of its
 * own gives it through one more argument, last, which may be null:
 *   int trygetkey(int *result);
 *   int trystrlength(const char *s, float *result);
 *   int trygetdevicename(char *buf, char **result);
 * The result is written only when the twin returns 0.
 *
 * When a guarded call meets a fatal error, its message is kept for
 * getfatalerror instead of being shown (no message box, nothing on standard
 * error), the device is stopped as on every fatal path (a plotter writes its
 * closing commands, a picture file is completed), and the call returns -1
 * with the library stopped and usable: no device started, both stacks at
 * their bottom levels, no polygon open, a file that voutput opened closed
 * and output going to standard output; the next vstart works. What outlives
 * vstart (the colour, the back-face direction, the preferred window
 * geometry) is kept. The library's own calls inside
 * a guarded call are guarded with it (drawstr drawing through draw), and a
 * twin called inside another is an ordinary call of the outer one.
 *
 * Outside guarded calls nothing changes: a fatal error ends the process.
 * Closing the window is no error: it still ends the program with status 0.
 * Like every call, the twins are for one thread at a time.
 * ------------------------------------------------------------------------ */

/* The message of the fatal error that the last guarded call met, exactly as
 * it would have been shown (some messages end in a line end); only the
 * first error of that call is kept, cut to 1023 bytes. "" before any guarded
 * call and after one that returned 0. Needs no device. */
const char *getfatalerror(void);

/* The declaration of entry i (from 0) of the table below, as the table
 * gives it: "void move(double x, double y, double z)"; null when there is
 * no such entry. For a binding that builds its calls from the library it
 * has loaded. Needs no device. */
const char *getcalldeclaration(int i);

/* The calls with a twin, one entry each, from which the twins are declared
 * here and defined in the library: CALL0(name) and CALL(name, (parameters),
 * (arguments)) for calls without a result, QUERY0(type, name) and
 * QUERY(type, name, (parameters), (arguments)) for calls with one. A program
 * may expand it too, to reach every call by name. */
#define KALTO_CALLS(CALL0, CALL, QUERY0, QUERY) \
  CALL(vstart, (const char *name), (name)) \
  CALL(vnewdev, (const char *name), (name)) \
  CALL0(vexit) \
  QUERY(char *, getdevicename, (char *buf), (buf)) \
  CALL(voutput, (const char *path), (path)) \
  QUERY0(FILE *, outputstream) \
  QUERY0(int, getkey) \
  QUERY0(int, checkkey) \
  QUERY(int, locator, (float *x, float *y), (x, y)) \
  QUERY(int, slocator, (float *x, float *y), (x, y)) \
  CALL0(clear) \
  CALL(color, (int i), (i)) \
  CALL(mapcolor, (int i, int r, int g, int b), (i, r, g, b)) \
  QUERY0(int, getdepth) \
  CALL(setautosync, (int onoff), (onoff)) \
  CALL0(vflush) \
  QUERY0(float, getaspectratio) \
  CALL(getsurfacesize, (float *x, float *y), (x, y)) \
  CALL(getsurfacefactors, (float *x, float *y), (x, y)) \
  CALL(prefposition, (int x, int y), (x, y)) \
  CALL(prefsize, (int width, int height), (width, height)) \
  CALL(getprefgeometry, (int *x, int *y, int *width, int *height), (x, y, width, height)) \
  CALL(loadmatrix, (const Matrix m), (m)) \
  CALL(multmatrix, (const Matrix m), (m)) \
  CALL0(pushmatrix) \
  CALL0(popmatrix) \
  CALL(getmatrix, (Matrix dst), (dst)) \
  CALL(identmatrix, (Matrix m), (m)) \
  CALL(copymatrix, (Matrix dst, const Matrix src), (dst, src)) \
  CALL(copytranspose, (Matrix dst, const Matrix src), (dst, src)) \
  CALL(copyvector, (Vector dst, const Vector src), (dst, src)) \
  CALL(mult4x4, (Matrix res, const Matrix a, const Matrix b), (res, a, b)) \
  CALL(multvector, (Vector res, const Vector v, const Matrix m), (res, v, m)) \
  CALL(multcolvector, (Vector res, const Vector v, const Matrix m), (res, v, m)) \
  CALL(translate, (double x, double y, double z), (x, y, z)) \
  CALL(rotate, (double angle, int axis), (angle, axis)) \
  CALL(perspective, (double fov, double aspect, double near, double far), (fov, aspect, near, far)) \
  CALL(window, (double left, double right, double bottom, double top, double near, double far), (left, right, bottom, top, near, far)) \
  CALL(ortho, (double left, double right, double bottom, double top, double near, double far), (left, right, bottom, top, near, far)) \
  CALL(ortho2, (double left, double right, double bottom, double top), (left, right, bottom, top)) \
  CALL(lookat, (double vx, double vy, double vz, double px, double py, double pz, double twist), (vx, vy, vz, px, py, pz, twist)) \
  CALL(polarview, (double dist, double azim, double inc, double twist), (dist, azim, inc, twist)) \
  CALL(up, (double x, double y, double z), (x, y, z)) \
  CALL(viewport, (double xleft, double xright, double ybottom, double ytop), (xleft, xright, ybottom, ytop)) \
  CALL0(pushviewport) \
  CALL0(popviewport) \
  CALL(getviewport, (float *xleft, float *xright, float *ybottom, float *ytop), (xleft, xright, ybottom, ytop)) \
  CALL(move, (double x, double y, double z), (x, y, z)) \
  CALL(move2, (double x, double y), (x, y)) \
  CALL(rmove, (double dx, double dy, double dz), (dx, dy, dz)) \
  CALL(rmove2, (double dx, double dy), (dx, dy)) \
  CALL(smove2, (double x, double y), (x, y)) \
  CALL(rsmove2, (double dx, double dy), (dx, dy)) \
  CALL(draw, (double x, double y, double z), (x, y, z)) \
  CALL(draw2, (double x, double y), (x, y)) \
  CALL(rdraw, (double dx, double dy, double dz), (dx, dy, dz)) \
  CALL(rdraw2, (double dx, double dy), (dx, dy)) \
  CALL(sdraw2, (double x, double y), (x, y)) \
  CALL(rsdraw2, (double dx, double dy), (dx, dy)) \
  CALL(setclip, (int onoff), (onoff)) \
  CALL(fillmode, (int onoff), (onoff)) \
  CALL(hatchmode, (int onoff), (onoff)) \
  CALL(backfacemode, (int onoff), (onoff)) \
  CALL(backfaceclockwise, (int flag), (flag)) \
  CALL(poly, (int n, float v[][3]), (n, v)) \
  CALL(poly2, (int n, float v[][2]), (n, v)) \
  CALL0(openpoly) \
  CALL0(closepoly) \
  CALL(rect, (double x1, double y1, double x2, double y2), (x1, y1, x2, y2)) \
  CALL(hatchang, (double angle), (angle)) \
  CALL(hatchpitch, (double pitch), (pitch)) \
  CALL(hiddenlines, (int onoff), (onoff)) \
  CALL0(hiddenflush) \
  CALL(font, (const char *name), (name)) \
  QUERY(int, loadfontfile, (const char *name), (name)) \
  QUERY0(int, fontcharcount) \
  CALL(textsize, (double width, double height), (width, height)) \
  CALL(textang, (double angle), (angle)) \
  CALL(textcentering, (int onoff), (onoff)) \
  CALL(textfixedwidth, (int onoff), (onoff)) \
  CALL(getcharsize, (char c, float *width, float *height), (c, width, height)) \
  QUERY0(float, getfontwidth) \
  QUERY0(float, getfontheight) \
  CALL(getfontdims, (float *width, float *height), (width, height)) \
  QUERY(float, strlength, (const char *s), (s)) \
  CALL(drawchar, (int c), (c)) \
  CALL(drawhstr, (const char *s), (s)) \
  CALL(drawstr, (const char *s), (s)) \
  CALL(boxtext, (double x, double y, double width, double height, const char *s), (x, y, width, height, s)) \
  CALL(boxfit, (double width, double height, int n), (width, height, n)) \
  QUERY(int, plotfiles, (int n, const char *const paths[], int flags), (n, paths, flags)) \
  QUERY(int, plotfile, (const char *path, int flags), (path, flags)) \
  QUERY0(const char *, ploterror) \
  CALL(plotstats, (PlotStats *input, PlotStats *output), (input, output))

#define KALTO_UNPAREN(...) __VA_ARGS__
#define KALTO_TWIN_CALL0(name) int try##name(void);
#define KALTO_TWIN_CALL(name, params, args) int try##name params;
#define KALTO_TWIN_QUERY0(type, name) int try##name(type *result);
#define KALTO_TWIN_QUERY(type, name, params, args) int try##name(KALTO_UNPAREN params, type *result);
KALTO_CALLS(KALTO_TWIN_CALL0, KALTO_TWIN_CALL, KALTO_TWIN_QUERY0, KALTO_TWIN_QUERY)

#ifdef __cplusplus
}
#endif

#endif /* KALTO_H */
