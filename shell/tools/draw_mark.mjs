// Prints the Quillmere mark as ImageMagick vector drawing commands on a
// 1024 x 1024 canvas: a white quill on an indigo tile, its nib sending out
// two call waves. draw_icons.sh renders and downscales it.
const tile = "#3b4bc0";

// The waves are filled ring sectors with round ends: this ImageMagick closes
// stroked open arcs, so a stroked arc would come out as a filled lens.
function wave(cx, cy, radius, width, fromDeg, toDeg) {
  const at = (r, deg) => {
    const rad = (deg * Math.PI) / 180;
    return [cx + r * Math.cos(rad), cy + r * Math.sin(rad)];
  };
  const xy = ([x, y]) => `${x.toFixed(1)},${y.toFixed(1)}`;
  const outer = radius + width / 2;
  const inner = radius - width / 2;
  const lines = [
    `path 'M ${xy(at(outer, fromDeg))} A ${outer},${outer} 0 0,1 ${xy(at(outer, toDeg))} ` +
      `L ${xy(at(inner, toDeg))} A ${inner},${inner} 0 0,0 ${xy(at(inner, fromDeg))} Z'`,
  ];
  for (const deg of [fromDeg, toDeg]) {
    const [x, y] = at(radius, deg);
    lines.push(`circle ${xy([x, y])} ${xy([x + width / 2, y])}`);
  }
  return lines.join("\n");
}

// The nib's tip after the quill's transform below: (196, 844) * 0.8 + (40, -20).
const nib = [197, 655];

console.log(`viewbox 0 0 1024 1024
fill '${tile}'
roundrectangle 32,32 991,991 200,200
push graphic-context
  affine 0.8 0 0 0.8 40 -20
  fill white
  path 'M 250,790 C 300,520 520,250 820,190 C 790,470 560,720 250,790 Z'
  fill none
  stroke '${tile}'
  stroke-width 22
  line 262,778 640,400
  stroke white
  stroke-width 34
  stroke-linecap round
  line 262,778 196,844
pop graphic-context
fill white
stroke none
${wave(...nib, 190, 46, -8, 52)}
${wave(...nib, 310, 46, -8, 52)}`);
