// A QR code of a text, drawn as crisp SVG squares.
import qrcode from "qrcode-generator";
import { useMemo } from "react";

export function QrCode({ text, size = 144, label }: { text: string; size?: number; label: string }) {
  const cells = useMemo(() => {
    const code = qrcode(0, "M");
    code.addData(text);
    code.make();
    const count = code.getModuleCount();
    const dark: string[] = [];
    for (let r = 0; r < count; r++) for (let c = 0; c < count; c++) if (code.isDark(r, c)) dark.push(`M${c} ${r}h1v1h-1z`);
    return { count, path: dark.join("") };
  }, [text]);
  // The light border of four modules that the QR standard asks for; some phone cameras find nothing without it.
  const margin = 4;
  const box = cells.count + margin * 2;
  return (
    <svg role="img" aria-label={label} data-qr={text} width={size} height={size} viewBox={`${-margin} ${-margin} ${box} ${box}`} shapeRendering="crispEdges" className="rounded-md bg-white">
      <path d={cells.path} fill="#111" />
    </svg>
  );
}
