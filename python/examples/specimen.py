"""A specimen page: the name of every Hershey font the library installs, set
in that font, on the device VDEVICE names (for example VDEVICE=hpgla4
python3 specimen.py > specimen.hpgl). A font that is not installed is left
out. The same page as examples/specimen.c, byte for byte."""
import kalto

# The fonts converted from the Hershey data: futura.l and futura.m are
# futural and futuram, the others keep their data file's name.
FONTS = [
    "futura.l", "futura.m", "rowmans", "rowmand", "rowmant", "timesr", "timesrb", "timesi",
    "timesib", "timesg", "scripts", "scriptc", "cursive", "gothiceng", "gothicger", "gothicita",
    "gothgbt", "gothgrt", "gothitt", "greek", "greekc", "greeks", "cyrillic", "cyrilc_1",
    "japanese", "astrology", "markers", "mathlow", "mathupp", "meteorology", "music", "symbolic",
]
ROWS = 16        # names per column; two columns
ROWPITCH = 0.12  # world units from one name's base to the next
NAMESIZE = 0.07  # font size of each name


def main():
    with kalto.device():
        kalto.color(1)
        shown = 0
        for name in FONTS:
            if not kalto.loadfontfile(name):
                continue
            # A loaded font keeps the previous scale until textsize is called.
            kalto.textsize(NAMESIZE, NAMESIZE)
            kalto.text(name, at=(-0.95 if shown < ROWS else 0.05, 0.9 - (shown % ROWS) * ROWPITCH))
            shown += 1


if __name__ == "__main__":
    main()
