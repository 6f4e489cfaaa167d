#!/usr/bin/env bash
# Generates the house advertisements (assets/Ads/card_*.png, and the Polish copies of the same
# names in assets/Ads/pl/): one card per mode or stadium of the game, a headline and a line
# under it on a two-colour gradient. Needs ImageMagick 6 (convert) and the DejaVu fonts. Run
# from anywhere: tools/make_ad_cards.sh
set -euo pipefail
ads="$(cd "$(dirname "$0")/.." && pwd)/assets/Ads"
mkdir -p "$ads/pl"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
regular=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

card() {  # file (under assets/Ads), top colour, bottom colour, headline, line
  convert -size 960x540 "gradient:$2-$3" \
    -fill '#ffffff22' -draw 'rectangle 0,380 960,392' \
    -font "$bold" -fill white -pointsize 64 -gravity center -annotate +0-70 "$4" \
    -font "$regular" -pointsize 34 -annotate +0+40 "$5" \
    -font "$bold" -pointsize 26 -fill '#ffffffcc' -gravity south -annotate +0+40 "PITCH ARCADE" \
    -strip -define png:compression-level=9 "$ads/$1"
}

card card_1_friendly.png '#0b4f2a' '#0a1f12' "FRIENDLY MATCH" "Eight national teams: pick two and play"
card card_2_two_players.png '#123c8c' '#0a1430' "TWO PLAYERS" "One screen, one side each"
card card_3_run.png '#7a1010' '#240606' "ONE-PLAYER RUN" "Every win takes you to the next stadium"
card card_4_stadium5.png '#5a2a86' '#1a0c28' "STADIUM 5" "Opens at 100 fame: 30 for every home win"
card card_5_stadium4.png '#8a5a00' '#2a1a00' "STADIUM 4" "Opens at 200 fame: a rewarded advert gives 10"

card pl/card_1_friendly.png '#0b4f2a' '#0a1f12' "MECZ TOWARZYSKI" "Osiem reprezentacji: wybierz dwie i graj"
card pl/card_2_two_players.png '#123c8c' '#0a1430' "DWÓCH GRACZY" "Jeden ekran, każdy po swojej stronie"
card pl/card_3_run.png '#7a1010' '#240606' "GRA JEDNOOSOBOWA" "Każde zwycięstwo to następny stadion"
card pl/card_4_stadium5.png '#5a2a86' '#1a0c28' "STADION 5" "Od 100 sławy: 30 za każde zwycięstwo u siebie"
card pl/card_5_stadium4.png '#8a5a00' '#2a1a00' "STADION 4" "Od 200 sławy: reklama z nagrodą daje 10"
