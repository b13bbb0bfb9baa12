// The receptionist's voice as a moving orb: two pigments circling inside a
// disc, stirred by the live signal. Drawn with WebGL2; a plain gradient disc
// where that is missing.
import { useEffect, useRef, useState } from "react";
import { syntheticSignal, type VoiceSignal } from "../../lib/sounds";
import { cn } from "../foundations/cn";
import { prefersReducedMotion } from "../foundations/motion";

export interface OrbPalette {
  dark: string;
  light: string;
  motion: number;
  /** Seconds of one loop. */
  loop: number;
}

export const ORB_PALETTES = {
  voice: { dark: "#1860a8", light: "#90c0f4", motion: 0.203, loop: 26 },
  waiting: { dark: "#78736f", light: "#dfdcd9", motion: 0.1, loop: 26 },
  idle: { dark: "#1860a8", light: "#90c0f4", motion: 0.5, loop: 9 },
} satisfies Record<string, OrbPalette>;

export type OrbMotion = "always" | "on-group-hover" | "on-hover";

const VERTEX = `#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}`;

const FRAGMENT = `#version 300 es
precision highp float;
uniform vec2 size;
uniform float phase;
uniform vec3 dark;
uniform vec3 light;
uniform float motion;
uniform vec4 sig; // level, onset, pitch, bright
uniform float momentum;
out vec4 color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  vec2 uv = (gl_FragCoord.xy / size) * 2.0 - 1.0;
  float r = length(uv);
  if (r > 1.0) { color = vec4(0.0); return; }
  float t = phase * 6.2831853;
  float stir = motion + momentum * 0.6;
  vec2 a = vec2(cos(t), sin(t)) * (0.35 + 0.1 * sig.x);
  vec2 b = vec2(cos(t * 2.0 + 2.1), sin(t * 2.0 + 2.1)) * 0.4;
  vec2 w = uv + 0.12 * stir * vec2(sin(uv.y * 3.0 + t * 3.0), cos(uv.x * 3.0 - t * 2.0));
  float pa = exp(-3.0 * dot(w - a, w - a));
  float pb = exp(-3.0 * dot(w - b, w - b));
  float boundary = smoothstep(0.0, 0.25, abs(pa - pb));
  vec3 c = mix(dark, light, clamp(pa / (pa + pb + 1e-4) + 0.15 * sig.z, 0.0, 1.0));
  c *= 0.82 + 0.18 * boundary;
  float ring = sig.y * smoothstep(0.08, 0.0, abs(r - (1.0 - sig.y) * 0.9));
  c += ring * 0.25;
  c += 0.22 * exp(-6.0 * dot(uv - vec2(-0.3, 0.35), uv - vec2(-0.3, 0.35)));
  c *= 1.0 - 0.25 * smoothstep(0.75, 1.0, r);
  c += sig.w * 0.05 * vec3(sin(r * 40.0), 0.0, -sin(r * 40.0));
  c += (hash(gl_FragCoord.xy) - 0.5) * 0.04;
  float edge = smoothstep(1.0, 0.985, r);
  color = vec4(c * edge, edge);
}`;

const rgb = (hex: string) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255) as [number, number, number];

function program(gl: WebGL2RenderingContext): WebGLProgram | null {
  const shader = (type: number, text: string) => {
    const s = gl.createShader(type)!;
    gl.shaderSource(s, text);
    gl.compileShader(s);
    return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
  };
  const v = shader(gl.VERTEX_SHADER, VERTEX);
  const f = shader(gl.FRAGMENT_SHADER, FRAGMENT);
  if (!v || !f) return null;
  const p = gl.createProgram()!;
  gl.attachShader(p, v);
  gl.attachShader(p, f);
  gl.linkProgram(p);
  return gl.getProgramParameter(p, gl.LINK_STATUS) ? p : null;
}

export function VoiceOrb({ palette = "voice", signal, size, motion = "always", className }: { palette?: keyof typeof ORB_PALETTES; signal?: { current: VoiceSignal }; size?: number; motion?: OrbMotion | string; className?: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [fallback, setFallback] = useState(false);
  const colours = ORB_PALETTES[palette];
  useEffect(() => {
    const el = canvas.current;
    if (!el) return;
    const gl = el.getContext("webgl2", { premultipliedAlpha: false, alpha: true });
    const prog = gl ? program(gl) : null;
    if (!gl || !prog) {
      setFallback(true);
      return;
    }
    const u = (name: string) => gl.getUniformLocation(prog, name);
    const reduced = prefersReducedMotion();
    const hoverHost = motion === "always" ? null : motion === "on-group-hover" ? (el.closest(".group") as HTMLElement | null) : el;
    let hovering = false;
    const enter = () => void (hovering = true);
    const leave = () => void (hovering = false);
    hoverHost?.addEventListener("pointerenter", enter);
    hoverHost?.addEventListener("pointerleave", leave);
    const fit = () => {
      const ratio = Math.min(2, window.devicePixelRatio || 1);
      const box = size ?? el.clientWidth;
      el.width = Math.max(1, Math.round(box * ratio));
      el.height = Math.max(1, Math.round(box * ratio));
    };
    fit();
    const observer = size === undefined && typeof ResizeObserver !== "undefined" ? new ResizeObserver(fit) : null;
    observer?.observe(el);
    let phase = 0;
    let speed = 0;
    let last = performance.now();
    let clock = 0;
    let frame = 0;
    const draw = (now: number) => {
      const dt = Math.min(0.1, (now - last) / 1000);
      last = now;
      const moving = motion === "always" || hovering;
      speed += ((moving ? 1 : 0) - speed) * Math.min(1, 4 * dt);
      clock += dt;
      phase = (phase + (dt * speed) / colours.loop) % 1;
      const s = signal?.current ?? (palette === "idle" ? syntheticSignal(reduced ? 1.4 : clock) : { level: 0, onset: 0, pitch: 0, bright: 0, momentum: 0 });
      gl.viewport(0, 0, el.width, el.height);
      gl.clearColor(0, 0, 0, 0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.useProgram(prog);
      gl.uniform2f(u("size"), el.width, el.height);
      gl.uniform1f(u("phase"), phase);
      gl.uniform3f(u("dark"), ...rgb(colours.dark));
      gl.uniform3f(u("light"), ...rgb(colours.light));
      gl.uniform1f(u("motion"), colours.motion);
      gl.uniform4f(u("sig"), s.level, s.onset, s.pitch, s.bright);
      gl.uniform1f(u("momentum"), s.momentum);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
      if (!reduced) frame = requestAnimationFrame(draw);
    };
    frame = requestAnimationFrame(draw);
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
      hoverHost?.removeEventListener("pointerenter", enter);
      hoverHost?.removeEventListener("pointerleave", leave);
    };
  }, [colours, motion, palette, signal, size]);
  const box = size === undefined ? undefined : { width: size, height: size };
  if (fallback) {
    return <span data-orb="fallback" aria-hidden className={cn("block shrink-0 rounded-full", className)} style={{ ...box, background: `radial-gradient(circle at 34% 32%, ${colours.light}, ${colours.dark})` }} />;
  }
  return <canvas ref={canvas} data-orb="webgl" aria-hidden className={cn("block shrink-0", className)} style={box} />;
}
