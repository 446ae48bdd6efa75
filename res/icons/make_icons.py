# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the toolbar strip, the application icon and the document icon as PNG files.
# Run from res/icons/ after changing a picture: python3 make_icons.py
import zlib, struct
def png(path, w, h, px):
    raw = b''.join(b'\x00' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
T=(0,0,0,0); K=(0,0,0,255); W=(255,255,255,255); G=(128,128,128,255); L=(192,192,192,255)
Y=(255,255,0,255); B=(0,0,128,255); C=(0,128,128,255); R=(128,0,0,255); O=(128,128,0,255)
pal={'.':T,'k':K,'w':W,'g':G,'l':L,'y':Y,'b':B,'c':C,'r':R,'o':O}
imgs=[
# new
["................","...kkkkkkk......","...kwwwwwkk.....","...kwwwwwkwk....","...kwwwwwkkkk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kwwwwwwwwk...","...kkkkkkkkkk...","................"],
# open
["................","...........k....","..........k.k.k.","...kkk.....k.kk.","..kyyyk...kkkk..","..kyyyykkkkk....","..kyyyyyyyyk....","..kyykkkkkkkkk..","..kyykooooooook.","..kyk.ooooooook.","..kykoooooooook.","..kkoooooooook..","..kkkkkkkkkkk...","................","................"],
# save
["................","..kkkkkkkkkkkk..","..kokwwwwwwkok..","..kokwwwwwwkkk..","..kokwwwwwwkok..","..kokwwwwwwkok..","..kookkkkkkook..","..kooooooooook..","..kookkkkkkkok..","..kookllkwwkok..","..kookllkwwkok..","..kookllkwwkok..","...kkkkkkkkkkk..","................","................"],
# cut
["................","....k.....k.....","....k.....k.....","....k.....k.....","....kk...kk.....",".....k...k......",".....kk.kk......","......kkk.......",".......k........","......bkb.......","....bbb.bbb.....","...b..b.b..b....","...b..b.b..b....","....bb...bb.....","................"],
# copy
["................","kkkkkk..........","kwwwwkk.........","kwkkwkwk........","kwwwwkkkkkkk....","kwkkwwwkwwwkk...","kwwwwwwkwkkwkk..","kwkkkkwkwwwwwk..","kwwwwwwkwkkkwk..","kkkkkkkkwwwwwk..",".......kwkkkwk..",".......kwwwwwk..",".......kkkkkkk..","................","................"],
# paste
["................","....kkkk........",".kkkkyykkkk.....",".kookkkkook.....",".koooooooook....",".kooookkkkkk....",".kooookwwwwkk...",".kooookwkkwkwk..",".kooookwwwwkkkk.",".kooookwkkwwwwk.",".kooookwwwwwwwk.",".kkkkkkwkkkkkwk.",".......wwwwwwwk.",".......kkkkkkkk.","................"],
# print
["................","....kkkkkkkk....","....kwwwwwwk....","....kwkkkkwk....","....kwwwwwwk....","..kkkkkkkkkkkk..",".kllllllllllllk.",".kllllllllyylk..",".kkkkkkkkkkkkkk.",".kllllllllllllk.","..kkkkkkkkkkkk..","...kwwwwwwwwk...","...kkkkkkkkkk...","................","................"],
# about
["................",".....kkkkk......","....kccccck.....","...kcckkkcck....","...kckk..kck....",".........kck....","........kcck....",".......kcck.....","......kcck......","......kcck......","......kkkk......","................","......kcck......","......kkkk......","................"],
]
for i,im in enumerate(imgs):
    assert len(im)==15, i
    for r in im: assert len(r)==16,(i,r)
png('toolbar128.png',128,15,lambda x,y: pal[imgs[x//16][y][x%16]])
def app(x,y,n=48):
    s=n/48.0; cx,cy=x/s,y/s
    if 4<=cx<44 and 4<=cy<44:
        if abs(cx-24)+abs(cy-24)<=13: return (230,190,40,255) if abs(cx-24)+abs(cy-24)<=11 else (120,80,0,255)
        edge = cx<6 or cx>=42 or cy<6 or cy>=42
        return (20,40,110,255) if edge else (40,80,170,255)
    return T
def doc(x,y,n=48):
    s=n/48.0; cx,cy=x/s,y/s
    if 8<=cx<40 and 3<=cy<45:
        if cx-(40-11) > cy-3 : return T
        if abs((cx-(29))-(cy-3))<1.2 or ((cx>=29 and cy<14) and (cy>=13 or cx<30)): return G
        if abs(cx-24)+abs(cy-28)<=9: return (230,190,40,255) if abs(cx-24)+abs(cy-28)<=7 else (120,80,0,255)
        if cx<9 or cx>=39 or cy<4 or cy>=44: return G
        return W
    return T
for n in (16,32,48,128):
    png('orvandel-%d.png'%n,n,n,lambda x,y: app(x,y,n))
    png('orvandel-item-%d.png'%n,n,n,lambda x,y: doc(x,y,n))
