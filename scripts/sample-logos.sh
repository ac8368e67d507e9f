#!/usr/bin/env bash
# Draws two sample logos of a made-up surveyor into the given folder with
# ImageMagick: zpmz.bmp (345 x 180) and desky.bmp (750 x 121), for the
# screenshots and the pictures of the printed pages.
set -euo pipefail
out=${1:?folder}
mkdir -p "$out"
blue='#1f3f8f'
convert -size 750x121 xc:white -fill "$blue" -draw 'rectangle 0,0 120,120' \
  -fill white -draw 'polygon 20,100 60,20 100,100' \
  -fill "$blue" -font Liberation-Sans-Bold -pointsize 40 -annotate +140+60 'GEODÉZIE NOVÁK s.r.o.' \
  -font Liberation-Sans -pointsize 20 \
  -annotate +142+95 'Husova 12, 370 01 České Budějovice, tel. 387 000 000' \
  BMP3:"$out/desky.bmp"
convert -size 345x180 xc:white -fill "$blue" -draw 'rectangle 0,0 344,60' \
  -fill white -font Liberation-Sans-Bold -pointsize 30 -annotate +12+42 'GEODÉZIE NOVÁK' \
  -fill "$blue" -font Liberation-Sans -pointsize 16 -annotate +12+95 'Husova 12' \
  -annotate +12+120 '370 01 České Budějovice' -annotate +12+145 'tel. 387 000 000' \
  BMP3:"$out/zpmz.bmp"
