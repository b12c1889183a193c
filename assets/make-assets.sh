#!/usr/bin/env bash
# Regenerates every picture under assets/ from drawing commands alone, so the
# artwork can be rebuilt or tweaked without any binary source files.
# Needs ImageMagick 6 (`convert`) and the Carlito font (fonts-crosextra-carlito).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SYS="$HERE/System"
UI="$HERE/ui"
mkdir -p "$SYS" "$UI"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

font_file() {
    local f
    f="$(fc-match -f '%{file}' "$1" 2>/dev/null || true)"
    if [[ -z "$f" || "$f" != *Carlito* ]]; then
        echo "make-assets: font '$1' not found (install fonts-crosextra-carlito)" >&2
        exit 1
    fi
    printf '%s' "$f"
}
FONT="$(font_file 'Carlito')"
FONT_B="$(font_file 'Carlito:bold')"

# Palette: the program's window background and a family of blues around it.
BG='#E2EFFC'        # RGB 226,239,252
BG_HI='#F3F8FE'
BG_LO='#CCE0F6'
BLUE_1='#B7D2F0'
BLUE_2='#86AEDD'
BLUE_3='#5A87C2'
BLUE_4='#3A67A3'
BLUE_5='#24497A'
PAPER='#FBF8F0'
PAPER_LINE='#DCD6C6'

JPEG_OPTS=(-strip -interlace none -sampling-factor 4:2:0 -quality 90)
PNG_OPTS=(-strip -depth 8 -define png:compression-level=9)

# shape W H GRADIENT DRAW OUT
# Fills the shape described by DRAW (white on black mask) with GRADIENT and
# writes a transparent PNG of size WxH, ready to be layered.
shape() {
    local w=$1 h=$2 grad=$3 draw=$4 out=$5
    convert -size "${w}x${h}" "$grad" \
        \( -size "${w}x${h}" xc:black -fill white -stroke none -draw "$draw" \) \
        -alpha off -compose CopyOpacity -composite "$out"
}

# glow W H COLOR DRAW BLUR OPACITY OUT: a shape in one colour with blurred
# edges (shadows, halos, highlights). The blur runs on a grey mask so the
# soft edge never picks up a dark fringe.
glow() {
    local w=$1 h=$2 color=$3 draw=$4 blur=$5 op=$6 out=$7
    local level
    level=$(awk -v o="$op" 'BEGIN { printf "%d", o * 255 }')
    convert -size "${w}x${h}" "xc:$color" \
        \( -size "${w}x${h}" xc:black -fill "rgb($level,$level,$level)" -stroke none \
           -draw "$draw" -blur "0x$blur" \) \
        -alpha off -compose CopyOpacity -composite "$out"
}

# soft_shadow W H DRAW BLUR OPACITY OUT: a blurred dark copy of a shape.
soft_shadow() {
    glow "$1" "$2" '#142D50' "$3" "$4" "$5" "$6"
}

# background W H OUT: the soft top-to-bottom wash used by the default pictures.
picture_background() {
    convert -size "$1x$2" "gradient:$BG_HI-$BG_LO" "$3"
}

###########################################################################
# 1. Default book picture: a closed book standing upright.
###########################################################################
make_book_default() {
    local W=300 H=400 d="$WORK/book"
    mkdir -p "$d"
    picture_background $W $H "$d/bg.png"
    soft_shadow $W $H "ellipse 154,350 105,14 0,360" 6 0.35 "$d/shadow.png"
    # Back cover peeks out behind the page block.
    shape $W $H "gradient:$BLUE_4-$BLUE_5" "roundrectangle 66,52 235,343 8,8" "$d/back.png"
    # Page block: cream with fine edge lines on the right and bottom.
    convert -size ${W}x${H} xc:none -fill "$PAPER" -draw "roundrectangle 66,50 230,338 4,4" \
        -stroke "$PAPER_LINE" -strokewidth 1 \
        -draw "line 224,56 224,332" -draw "line 227,60 227,334" \
        -draw "line 92,332 222,332" -draw "line 92,335 224,335" \
        -stroke none -fill "$BLUE_5" -draw "polygon 176,328 190,328 190,362 183,354 176,362" "$d/pages.png"
    # Front cover with a darker spine band on the left.
    shape $W $H "gradient:$BLUE_2-$BLUE_3" "roundrectangle 62,46 222,328 8,8" "$d/cover.png"
    shape $W $H "gradient:$BLUE_3-$BLUE_4" "roundrectangle 62,46 92,328 8,8 rectangle 84,46 92,328" "$d/spine.png"
    convert -size ${W}x${H} xc:none \
        -fill "rgba(255,255,255,0.28)" -draw "rectangle 92,46 95,328" \
        -fill "rgba(20,45,80,0.25)" -draw "rectangle 89,46 91,328" \
        -stroke "rgba(255,255,255,0.45)" -strokewidth 3 -fill none \
        -draw "line 64,82 90,82" -draw "line 64,90 90,90" \
        -draw "line 64,284 90,284" -draw "line 64,292 90,292" \
        -stroke none -fill "rgba(255,255,255,0.85)" \
        -draw "roundrectangle 114,104 202,172 6,6" \
        -fill "$BLUE_1" \
        -draw "roundrectangle 124,120 192,128 3,3" \
        -draw "roundrectangle 132,140 184,146 3,3" \
        -draw "roundrectangle 138,156 178,160 2,2" \
        -stroke "rgba(255,255,255,0.55)" -strokewidth 2 -fill none \
        -draw "line 114,290 202,290" \
        -stroke none -fill "rgba(255,255,255,0.12)" \
        -draw "polygon 95,46 160,46 95,200" \
        "$d/details.png"
    convert "$d/bg.png" "$d/shadow.png" -composite "$d/back.png" -composite \
        "$d/pages.png" -composite "$d/cover.png" -composite "$d/spine.png" -composite \
        "$d/details.png" -composite -alpha off "${JPEG_OPTS[@]}" "$SYS/iDefault.jpg"
}

###########################################################################
# 2. Default author picture: head-and-shoulders silhouette in a soft frame.
###########################################################################
make_author_default() {
    local W=300 H=400 d="$WORK/author"
    mkdir -p "$d"
    picture_background $W $H "$d/bg.png"
    # A pale halo behind the figure gives it a portrait feel.
    glow $W $H white "circle 150,200 150,62" 14 0.6 "$d/halo.png"
    # Shoulders: a wide rounded bust cut off by the bottom edge, clear of the head.
    shape $W $H "gradient:$BLUE_2-$BLUE_4" \
        "path 'M 40,400 C 40,312 78,252 150,248 C 222,252 260,312 260,400 Z'" "$d/body.png"
    shape $W $H "gradient:$BLUE_2-$BLUE_3" "circle 150,160 150,102" "$d/head.png"
    glow $W $H white "ellipse 132,134 24,16 0,360" 7 0.18 "$d/gloss.png"
    convert "$d/bg.png" "$d/halo.png" -composite "$d/body.png" -composite \
        "$d/head.png" -composite "$d/gloss.png" -composite \
        -alpha off "${JPEG_OPTS[@]}" "$SYS/aDefault.jpg"
}

###########################################################################
# 3. Default publisher picture: a small publishing house with columns.
###########################################################################
make_publisher_default() {
    local W=300 H=400 d="$WORK/publisher"
    mkdir -p "$d"
    picture_background $W $H "$d/bg.png"
    soft_shadow $W $H "ellipse 150,330 128,12 0,360" 6 0.30 "$d/shadow.png"
    # Pediment (triangular roof) and its inner tympanum.
    shape $W $H "gradient:$BLUE_3-$BLUE_4" "polygon 150,68 262,142 38,142" "$d/roof.png"
    convert -size ${W}x${H} xc:none -fill "$BLUE_1" -draw "polygon 150,86 232,134 68,134" \
        -fill "$PAPER" -draw "path 'M 126,126 C 136,118 146,118 150,124 C 154,118 164,118 174,126 L 174,104 C 164,98 154,98 150,104 C 146,98 136,98 126,104 Z'" \
        -stroke "$BLUE_3" -strokewidth 1.5 -draw "line 150,104 150,124" "$d/tympanum.png"
    # Entablature under the roof.
    shape $W $H "gradient:$BLUE_2-$BLUE_3" "rectangle 44,142 256,164" "$d/beam.png"
    # Back wall with a door between the columns.
    shape $W $H "gradient:$BLUE_1-$BLUE_2" "rectangle 56,164 244,300" "$d/wall.png"
    convert -size ${W}x${H} xc:none -fill "$BLUE_4" \
        -draw "path 'M 134,300 L 134,236 Q 150,218 166,236 L 166,300 Z'" \
        -fill "rgba(255,255,255,0.35)" -draw "rectangle 149,232 151,300" "$d/door.png"
    # Four columns with capitals and bases.
    local cols="" x
    for x in 70 106 182 218; do
        cols+="roundrectangle $((x)),172 $((x + 14)),292 3,3 "
    done
    shape $W $H "gradient:$PAPER-#D9E6F5" "$cols" "$d/cols.png"
    local caps=""
    for x in 70 106 182 218; do
        caps+="rectangle $((x - 4)),164 $((x + 18)),172 rectangle $((x - 4)),292 $((x + 18)),300 "
    done
    convert -size ${W}x${H} xc:none -fill "#EAF2FC" -draw "$caps" \
        -stroke "rgba(58,103,163,0.35)" -strokewidth 1 \
        -draw "line 77,178 77,286 line 113,178 113,286 line 189,178 189,286 line 225,178 225,286" \
        "$d/caps.png"
    # Three steps.
    shape $W $H "gradient:#EEF4FC-$BLUE_1" \
        "rectangle 44,300 256,310 rectangle 34,310 266,320 rectangle 24,320 276,330" "$d/steps.png"
    convert -size ${W}x${H} xc:none -stroke "rgba(58,103,163,0.45)" -strokewidth 1 \
        -draw "line 44,310 256,310 line 34,320 266,320 line 24,330 276,330 line 44,164 256,164" \
        -stroke "rgba(255,255,255,0.5)" -draw "line 60,142 150,82" "$d/lines.png"
    convert "$d/bg.png" "$d/shadow.png" -composite "$d/wall.png" -composite \
        "$d/door.png" -composite "$d/roof.png" -composite "$d/tympanum.png" -composite \
        "$d/beam.png" -composite "$d/cols.png" -composite "$d/caps.png" -composite \
        "$d/steps.png" -composite "$d/lines.png" -composite \
        -alpha off "${JPEG_OPTS[@]}" "$SYS/pDefault.jpg"
}

# text_width FONT SIZE TEXT: rendered width in pixels, to lay out mixed runs.
text_width() {
    convert -font "$1" -pointsize "$2" label:"$3" -format '%w' info:
}

# arc_arrow CX CY R FROM TO SHAFT HEAD: MVG for a clockwise arc from angle
# FROM to TO (degrees, screen coordinates) plus a triangular head at TO.
# Prints two lines: the stroke path, then the head polygon.
arc_arrow() {
    awk -v cx="$1" -v cy="$2" -v r="$3" -v a0="$4" -v a1="$5" -v sw="$6" -v hw="$7" 'BEGIN {
        pi = atan2(0, -1); t0 = a0 * pi / 180; t1 = a1 * pi / 180
        x0 = cx + r * cos(t0); y0 = cy + r * sin(t0)
        x1 = cx + r * cos(t1); y1 = cy + r * sin(t1)
        large = (a1 - a0 > 180) ? 1 : 0
        printf "path %cM %.1f,%.1f A %d,%d 0 %d,1 %.1f,%.1f%c\n", 39, x0, y0, r, r, large, x1, y1, 39
        dx = -sin(t1); dy = cos(t1); nx = cos(t1); ny = sin(t1)
        tipx = x1 + dx * hw * 1.1; tipy = y1 + dy * hw * 1.1
        printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", x1 + nx * hw, y1 + ny * hw, tipx, tipy, x1 - nx * hw, y1 - ny * hw
    }'
}

# cylinder_body X Y W H: MVG for the body of a database cylinder (side and bottom curve).
cylinder_body() {
    local x=$1 y=$2 w=$3 h=$4 ry=$(($3 / 6))
    local cx=$((x + w / 2)) rx=$((w / 2))
    echo "rectangle $x,$y $((x + w)),$((y + h)) ellipse $cx,$((y + h)) $rx,$ry 0,360"
}

###########################################################################
# 4. Main window banner (960x80).
###########################################################################
make_banner() {
    local W=960 H=80 d="$WORK/banner"
    mkdir -p "$d"
    convert -size ${H}x${W} "gradient:$BG-#C6DBF3" -rotate -90 \
        \( -size ${W}x${H} "gradient:rgba(255,255,255,0.55)-rgba(255,255,255,0)" \) -composite \
        "$d/bg.png"
    # A shelf of book spines on the right, fading towards the title.
    local x=666 i=0
    local widths=(16 22 14 26 18 12 24 20 16 22 18)
    local heights=(40 50 36 54 46 34 52 44 40 50 42)
    local colors=("$BLUE_1" "$BLUE_2" "$BLUE_3" "$BLUE_2" "$BLUE_4" "$BLUE_1" "$BLUE_3" "$BLUE_2" "$BLUE_4" "$BLUE_3" "$BLUE_2")
    local draw=""
    for i in "${!widths[@]}"; do
        local w=${widths[$i]} h=${heights[$i]} top
        top=$((68 - h))
        draw+="fill ${colors[$i]} roundrectangle $x,$top $((x + w)),68 2,2 "
        draw+="fill rgba(255,255,255,0.45) rectangle $((x + 2)),$((top + 6)) $((x + w - 2)),$((top + 8)) "
        draw+="rectangle $((x + 2)),$((60)) $((x + w - 2)),$((62)) "
        x=$((x + w + 2))
    done
    # One volume leaning against the last upright.
    draw+="fill $BLUE_3 polygon $((x + 2)),68 $((x + 20)),68 $((x + 40)),22 $((x + 24)),18 "
    draw+="fill $BLUE_4 rectangle 660,68 $((x + 46)),71 "
    convert -size ${W}x${H} xc:none -stroke none -draw "$draw" "$d/shelf.png"
    # Fade the shelf in from the left so it stays a quiet motif.
    convert -size ${H}x300 "gradient:white-gray(15%)" -rotate -90 \
        -background white -gravity west -extent ${W}x${H} -flop "$d/fade.png"
    convert "$d/shelf.png" \( +clone -alpha extract "$d/fade.png" -compose Multiply -composite \) \
        -alpha off -compose CopyOpacity -composite "$d/shelf_faded.png"
    # Title: "Corvane" light, "Tomevale" bold, "1.0" light, on one baseline.
    local size_a=24 size_b=34 gap=10 x0=28 base=51
    local w_a w_b
    w_a=$(text_width "$FONT" $size_a "Corvane")
    w_b=$(text_width "$FONT_B" $size_b "Tomevale")
    local x1=$((x0 + w_a + gap)) x2=$((x0 + w_a + gap + w_b + gap))
    convert "$d/bg.png" "$d/shelf_faded.png" -compose Over -composite \
        -fill "rgba(255,255,255,0.8)" \
        -font "$FONT" -pointsize $size_a -annotate +$x0+$((base + 1)) "Corvane" \
        -font "$FONT_B" -pointsize $size_b -annotate +$x1+$((base + 1)) "Tomevale" \
        -font "$FONT" -pointsize $size_a -annotate +$x2+$((base + 1)) "1.0" \
        -fill "$BLUE_2" -font "$FONT" -pointsize $size_a -annotate +$x0+$base "Corvane" \
        -fill "$BLUE_4" -font "$FONT_B" -pointsize $size_b -annotate +$x1+$base "Tomevale" \
        -fill "$BLUE_3" -font "$FONT" -pointsize $size_a -annotate +$x2+$base "1.0" \
        -fill "$BLUE_2" -draw "rectangle 0,78 959,79" \
        -fill "rgba(255,255,255,0.7)" -draw "rectangle 0,0 959,0" \
        -alpha off "${PNG_OPTS[@]}" "$UI/banner.png"
}

###########################################################################
# 5. Thin decorative strip (960x8).
###########################################################################
make_strip() {
    local W=960 H=8
    convert -size ${H}x${W} "gradient:$BLUE_4-$BLUE_1" -rotate -90 \
        \( -size ${W}x${H} "gradient:rgba(255,255,255,0.45)-rgba(255,255,255,0)" \) -composite \
        -fill "rgba(255,255,255,0.6)" -draw "line 0,0 959,0" \
        -fill "rgba(20,45,80,0.25)" -draw "line 0,7 959,7" \
        -alpha off "${PNG_OPTS[@]}" "$UI/strip.png"
}

###########################################################################
# 6. Banner for the backup and restore tools (480x177).
###########################################################################
make_tools_banner() {
    local W=480 H=177 d="$WORK/tools"
    mkdir -p "$d"
    convert -size ${W}x${H} "gradient:$BG_HI-#C3D9F2" "$d/bg.png"
    local cx=112 cy=90
    glow $W $H white "circle $cx,$cy $((cx + 78)),$cy" 10 0.55 "$d/halo.png"
    # The database cylinder: body gradient, a darker rim band and a light top.
    local x=$((cx - 38)) y=$((cy - 40)) w=76 h=74
    shape $W $H "gradient:$BLUE_2-$BLUE_4" "$(cylinder_body $x $y $w $h)" "$d/body.png"
    convert -size ${W}x${H} xc:none -stroke "rgba(255,255,255,0.55)" -strokewidth 2 -fill none \
        -draw "path 'M $x,$((y + 26)) A 38,12 0 0,0 $((x + w)),$((y + 26))'" \
        -draw "path 'M $x,$((y + 50)) A 38,12 0 0,0 $((x + w)),$((y + 50))'" \
        -stroke none -fill "$BLUE_1" -draw "ellipse $cx,$y 38,12 0,360" \
        -fill "rgba(255,255,255,0.5)" -draw "ellipse $cx,$((y - 1)) 30,7 0,360" \
        "$d/rims.png"
    # Two arrows circling the cylinder: data going in and coming back out.
    local a b
    a=$(arc_arrow $cx $cy 66 200 318 7 11)
    b=$(arc_arrow $cx $cy 66 20 138 7 11)
    convert -size ${W}x${H} xc:none -fill none -stroke "$BLUE_4" -strokewidth 7 \
        -draw "$(echo "$a" | sed -n 1p)" -draw "$(echo "$b" | sed -n 1p)" \
        -stroke none -fill "$BLUE_4" \
        -draw "$(echo "$a" | sed -n 2p)" -draw "$(echo "$b" | sed -n 2p)" "$d/arrows.png"
    # Title with a thin rule and a row of small book spines beneath.
    local tx=222
    local rule="" sx=$tx i
    local sw=(7 10 6 12 8 6 11 9 7 10)
    local sh=(22 28 20 30 25 18 29 24 21 27)
    local sc=("$BLUE_2" "$BLUE_3" "$BLUE_1" "$BLUE_4" "$BLUE_2" "$BLUE_3" "$BLUE_2" "$BLUE_4" "$BLUE_1" "$BLUE_3")
    for i in "${!sw[@]}"; do
        rule+="fill ${sc[$i]} roundrectangle $sx,$((142 - ${sh[$i]})) $((sx + ${sw[$i]})),142 1,1 "
        sx=$((sx + ${sw[$i]} + 2))
    done
    rule+="fill $BLUE_3 rectangle $tx,142 $((tx + 228)),144 "
    convert "$d/bg.png" "$d/halo.png" -composite "$d/body.png" -composite \
        "$d/rims.png" -composite "$d/arrows.png" -composite \
        -stroke none -draw "$rule" \
        -font "$FONT_B" -pointsize 58 \
        -fill "rgba(255,255,255,0.85)" -annotate +$tx+$((96 + 2)) "Tomevale" \
        -fill "$BLUE_4" -annotate +$tx+96 "Tomevale" \
        -alpha off "${PNG_OPTS[@]}" "$UI/toolsBanner.png"
}

###########################################################################
# 7. Splash background (570x327); the bottom 60 px stay plain for the
#    program's own "Loading..." label and progress strip.
###########################################################################
make_splash() {
    local W=570 H=327 d="$WORK/splash"
    mkdir -p "$d"
    convert -size ${W}x${H} -define gradient:angle=135 "gradient:#8DB6E6-#3F6CA8" "$d/bg.png"
    # A large open book, drawn faintly in the upper right.
    local lines="" y
    for y in 68 86 104 122; do
        lines+="line 414,$y 468,$((y - 2)) line 496,$((y - 2)) 550,$y "
    done
    lines+="line 414,140 450,139 line 496,139 532,140"
    convert -size ${W}x${H} xc:none -fill none -stroke "rgba(255,255,255,0.18)" -strokewidth 5 \
        -draw "stroke-linejoin round path 'M 400,50 C 428,34 460,32 482,46 L 482,158 C 460,146 428,146 400,162 Z'" \
        -draw "path 'M 482,46 C 504,32 536,34 564,50 L 564,162 C 536,146 504,146 482,158 Z'" \
        -strokewidth 3 -stroke "rgba(255,255,255,0.13)" -draw "stroke-linecap round $lines" "$d/book.png"
    glow $W $H white "ellipse 150,60 260,90 0,360" 40 0.22 "$d/light.png"
    # Plain band at the bottom, a touch darker, with a hairline on top.
    local band_top=$((H - 60))
    convert -size ${W}x60 "gradient:#345C94-#2C5086" "$d/band.png"
    local size_big=74 size_ver=44 x0=40 base=170
    local w_big
    w_big=$(text_width "$FONT_B" $size_big "Tomevale")
    convert "$d/bg.png" "$d/light.png" -composite "$d/book.png" -composite \
        "$d/band.png" -geometry +0+$band_top -composite \
        -fill "rgba(255,255,255,0.25)" -draw "rectangle 0,$band_top $W,$band_top" \
        \( -size ${W}x${H} xc:none -font "$FONT_B" -pointsize $size_big -fill "rgba(10,30,60,0.55)" \
           -annotate +$((x0 + 2))+$((base + 3)) "Tomevale" \
           -font "$FONT" -pointsize $size_ver -annotate +$((x0 + w_big + 16))+$((base + 3)) "1.0" \
           -channel A -blur 0x3 +channel \) -composite \
        -font "$FONT_B" -pointsize $size_big -fill white -annotate +$x0+$base "Tomevale" \
        -font "$FONT" -pointsize $size_ver -fill "#DDEBFA" -annotate +$((x0 + w_big + 14))+$base "1.0" \
        -font "$FONT" -pointsize 22 -fill "#E8F1FC" -annotate +$((x0 + 3))+86 "Corvane" \
        -fill "rgba(255,255,255,0.55)" -draw "rectangle $((x0 + 3)),196 $((x0 + 230)),197" \
        -alpha off "${PNG_OPTS[@]}" "$UI/splash.png"
}

###########################################################################
# 8. Program icons (64x64), drawn at 256x256 and scaled down for clean edges.
###########################################################################
# icon_book OUT: the Tomevale book on a transparent 256x256 canvas.
icon_book() {
    local S=256 d="$WORK/icon" out=$1
    mkdir -p "$d"
    shape $S $S "gradient:$BLUE_4-$BLUE_5" "roundrectangle 42,18 226,244 14,14" "$d/b_back.png"
    convert -size ${S}x${S} xc:none -fill "$PAPER" -draw "roundrectangle 40,14 220,236 6,6" \
        -stroke "$PAPER_LINE" -strokewidth 3 \
        -draw "line 212,24 212,226" -draw "line 202,228 50,228" "$d/b_pages.png"
    shape $S $S "gradient:$BLUE_2-$BLUE_4" "roundrectangle 28,6 206,228 14,14" "$d/b_cover.png"
    convert -size ${S}x${S} xc:none \
        -fill "$BLUE_4" -draw "roundrectangle 28,6 70,228 14,14" -draw "rectangle 56,6 70,228" \
        -fill "rgba(255,255,255,0.35)" -draw "rectangle 70,6 75,228" \
        -stroke "rgba(255,255,255,0.6)" -strokewidth 6 \
        -draw "line 32,40 66,40" -draw "line 32,194 66,194" \
        -stroke none -fill "rgba(255,255,255,0.92)" -draw "roundrectangle 96,52 184,112 8,8" \
        -fill "$BLUE_2" -draw "roundrectangle 108,70 172,78 3,3" -draw "roundrectangle 118,88 162,94 3,3" \
        "$d/b_details.png"
    convert "$d/b_back.png" "$d/b_pages.png" -composite "$d/b_cover.png" -composite \
        "$d/b_details.png" -composite "$out"
}

# icon_box OUT: an archive box on a transparent 256x256 canvas.
icon_box() {
    local S=256 d="$WORK/icon" out=$1
    mkdir -p "$d"
    shape $S $S "gradient:#A9B9CF-#71869F" "roundrectangle 30,150 226,250 10,10" "$d/x_body.png"
    shape $S $S "gradient:#C4D1E2-#8FA2BB" "roundrectangle 20,124 236,158 8,8" "$d/x_lid.png"
    convert -size ${S}x${S} xc:none -fill "#4E6380" -draw "roundrectangle 98,180 158,196 8,8" \
        -fill "rgba(255,255,255,0.35)" -draw "rectangle 24,128 232,131" \
        -fill "rgba(20,45,80,0.25)" -draw "rectangle 30,158 226,163" "$d/x_details.png"
    convert "$d/x_body.png" "$d/x_lid.png" -composite "$d/x_details.png" -composite "$out"
}

# icon_arrow DIR COLOR_TOP COLOR_BOTTOM OUT: a bold vertical arrow (down|up).
icon_arrow() {
    local S=256 dir=$1 out=$4
    local mvg="polygon 156,10 204,10 204,66 230,66 180,118 130,66 156,66"
    shape $S $S "gradient:$2-$3" "$mvg" "$out"
    if [[ $dir == up ]]; then
        # Mirror about the arrow's own vertical span (10..118).
        convert "$out" -flip -roll +0-128 "$out"
    fi
    convert "$out" \( +clone -background 'rgba(20,45,80,0.6)' -shadow 50x3+0+2 \) \
        +swap -background none -layers merge -crop ${S}x${S}+0+0 +repage "$out"
}

make_icons() {
    local S=256 d="$WORK/icon"
    mkdir -p "$d"
    icon_book "$d/book.png"
    icon_box "$d/box.png"
    convert "$d/book.png" -resize 64x64 "${PNG_OPTS[@]}" "$UI/tomevale.png"

    # Tomekeep: a small book top-left, a green arrow down into the box.
    icon_arrow down '#5CC27E' '#24804A' "$d/arrow_down.png"
    convert -size ${S}x${S} xc:none \
        \( "$d/book.png" -resize 118x118 \) -geometry +14+4 -composite \
        "$d/box.png" -composite "$d/arrow_down.png" -composite \
        -resize 64x64 "${PNG_OPTS[@]}" "$UI/tomekeep.png"

    # Tomemend: the box, an amber arrow rising up to a small book.
    icon_arrow up '#F6B64E' '#C9761A' "$d/arrow_up.png"
    convert -size ${S}x${S} xc:none \
        \( "$d/book.png" -resize 118x118 \) -geometry +14+4 -composite \
        "$d/box.png" -composite "$d/arrow_up.png" -composite \
        -resize 64x64 "${PNG_OPTS[@]}" "$UI/tomemend.png"
}

###########################################################################
# 9. Help menu: its panel (371x426), five menu entries (353x57, normal and
#    hover) and the small close button (45x20, normal and hover).
###########################################################################
INK='#1F2A37'
MENU_FRAME='#3C424B'
MENU_HOVER='#EEF1F5'

# The white glyphs of the menu's tiles, each drawn on a clear 152x152 canvas.
glyph_canvas() {
    convert -size 152x152 xc:none "$@"
}
glyph_book() {
    glyph_canvas -fill white -stroke none \
        -draw "path 'M 34,48 C 50,38 64,38 73,46 L 73,112 C 64,104 50,104 34,112 Z'" \
        -draw "path 'M 79,46 C 88,38 102,38 118,48 L 118,112 C 102,104 88,104 79,112 Z'" "$1"
}
glyph_bubble() {
    glyph_canvas -fill white -stroke none -draw "roundrectangle 30,36 122,100 18,18" \
        -draw "polygon 50,96 44,122 76,98" \
        -fill '#23A08C' -draw "circle 54,68 54,60" -draw "circle 76,68 76,60" \
        -draw "circle 98,68 98,60" "$1"
}
glyph_magnifier() {
    glyph_canvas -fill none -stroke white -strokewidth 13 -draw "circle 66,64 66,34" \
        -strokewidth 16 -draw "stroke-linecap round line 89,88 114,113" "$1"
}
glyph_info() {
    glyph_canvas -fill white -stroke none -draw "circle 76,40 76,29" \
        -draw "roundrectangle 66,60 86,118 8,8" \
        -draw "roundrectangle 56,60 84,70 4,4" -draw "roundrectangle 56,110 96,120 4,4" "$1"
}
glyph_globe() {
    glyph_canvas -fill none -stroke white -strokewidth 8 -draw "circle 76,76 76,34" \
        -strokewidth 6 -draw "ellipse 76,76 18,42 0,360" \
        -draw "line 34,76 118,76" -draw "line 42,54 110,54" -draw "line 42,98 110,98" "$1"
}

# menu_tile TOP BOTTOM GLYPH OUT: a rounded colour tile with a white glyph,
# drawn at 152x152 and scaled to 38x38 so its edges stay clean.
menu_tile() {
    local S=152 d="$WORK/menu" top=$1 bottom=$2 glyph=$3 out=$4
    mkdir -p "$d"
    shape $S $S "gradient:$top-$bottom" "roundrectangle 0,0 151,151 36,36" "$d/tile.png"
    "$glyph" "$d/glyph.png"
    convert "$d/tile.png" \
        \( -size ${S}x${S} xc:none -fill "rgba(255,255,255,0.16)" \
           -draw "path 'M 0,36 Q 0,0 36,0 L 116,0 Q 152,0 152,36 L 152,70 Q 76,90 0,70 Z'" \) \
        -composite "$d/glyph.png" -composite -resize 38x38 "$out"
}

# menu_entry NAME WORDS TOP BOTTOM GLYPH: writes NAME.png and NAMEHover.png.
menu_entry() {
    local name=$1 words=$2 W=353 H=57 d="$WORK/menu"
    mkdir -p "$d"
    menu_tile "$3" "$4" "$5" "$d/$name-tile.png"
    local ground
    for ground in normal hover; do
        local fill=white suffix=''
        if [[ $ground == hover ]]; then
            fill=$MENU_HOVER
            suffix=Hover
        fi
        convert -size ${W}x${H} xc:white \
            -fill "$fill" -draw "roundrectangle 2,2 350,54 8,8" \
            "$d/$name-tile.png" -geometry +16+9 -composite \
            -font "$FONT" -pointsize 18 -fill "$INK" -annotate +70+35 "$words" \
            -fill none -stroke '#98A3B3' -strokewidth 2 \
            -draw "polyline 330,22 337,28.5 330,35" \
            -alpha off "${PNG_OPTS[@]}" "$UI/$name$suffix.png"
    done
}

make_help_menu() {
    local W=371 H=426
    convert -size ${W}x${H} xc:white \
        -fill "$BLUE_3" -draw "rectangle 0,0 $((W - 1)),2" \
        -fill none -stroke "$MENU_FRAME" -strokewidth 1 \
        -draw "rectangle 0,0 $((W - 1)),$((H - 1))" \
        -alpha off "${PNG_OPTS[@]}" "$UI/menuPanel.png"

    menu_entry menuUserManual "User Manual" '#5B9BE6' '#2F6CC0' glyph_book
    menu_entry menuSupportCenter "Support Center" '#47C7B1' '#1E9583' glyph_bubble
    menu_entry menuKnowBase "Knowledge Base" '#F6BB4F' '#DD8A17' glyph_magnifier
    menu_entry menuAbout "About Us" '#9486F2' '#5E4DCF' glyph_info
    menu_entry menuVisitSite "Visit Site" '#62C783' '#2E9A56' glyph_globe

    # The close button: a small red cross; on hover it sits on a pale red.
    local cross="stroke-linecap round line 18,6 27,14 line 27,6 18,14"
    convert -size 45x20 xc:white -fill none -stroke '#D23A41' -strokewidth 2 \
        -draw "$cross" \
        -alpha off "${PNG_OPTS[@]}" "$UI/menuExit.png"
    convert -size 45x20 xc:white -fill '#FBE1E2' -draw "roundrectangle 1,1 43,18 4,4" \
        -fill none -stroke '#C3262E' -strokewidth 2 -draw "$cross" \
        -alpha off "${PNG_OPTS[@]}" "$UI/menuExitHover.png"
}

###########################################################################
# 10. About box (570x328): the program's name and version beside its book.
###########################################################################
make_about() {
    local W=570 H=328 d="$WORK/about"
    mkdir -p "$d"
    convert -size ${W}x${H} "gradient:$BG_HI-$BG" "$d/bg.png"
    glow $W $H white "circle 130,146 130,56" 18 0.8 "$d/halo.png"
    icon_book "$d/book.png"
    local band_top=$((H - 44)) x0=250
    convert "$d/bg.png" "$d/halo.png" -composite \
        \( "$d/book.png" -resize 150x150 \) -geometry +55+68 -composite \
        -fill "$BLUE_4" -draw "rectangle 0,$band_top $W,$H" \
        -fill "rgba(255,255,255,0.25)" -draw "rectangle 0,$band_top $W,$band_top" \
        -font "$FONT" -pointsize 20 -fill "$BLUE_3" -annotate +$((x0 + 2))+92 "Corvane" \
        -font "$FONT_B" -pointsize 58 -fill "$BLUE_5" -annotate +$x0+148 "Tomevale" \
        -font "$FONT" -pointsize 22 -fill "$INK" -annotate +$((x0 + 2))+184 "Version 1.0" \
        -font "$FONT" -pointsize 16 -fill '#4A5868' \
        -annotate +$((x0 + 2))+218 "A catalogue of your book collection" \
        -fill "$BLUE_2" -draw "rectangle $((x0 + 2)),196 $((x0 + 250)),197" \
        -font "$FONT" -pointsize 14 -fill "#DCE8F7" -gravity south \
        -annotate +0+15 "Click anywhere to close" -gravity northwest \
        -fill none -stroke "$BLUE_5" -strokewidth 1 -draw "rectangle 0,0 $((W - 1)),$((H - 1))" \
        -alpha off "${PNG_OPTS[@]}" "$UI/about.png"
}

make_book_default
make_author_default
make_publisher_default
make_banner
make_strip
make_tools_banner
make_splash
make_icons
make_help_menu
make_about

ls -l "$SYS" "$UI"
