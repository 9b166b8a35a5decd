// @vitest-environment node
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { badgeVariantNames, badgeVariants } from "../controls/Badge";
import { buttonVariantNames, buttonVariants } from "../controls/Button";

// The palette is read from the style sheet the build uses, so a changed shade is measured as it ships.
const themeCss = readFileSync(fileURLToPath(new URL("./theme.css", import.meta.url)), "utf8");
const palette = new Map(
  [...themeCss.matchAll(/--color-([a-z]+(?:-\d+)?):\s*(#[0-9a-f]{6})\s*;/gi)].map((m) => [m[1], m[2].toLowerCase()]),
);

type Rgb = [number, number, number];

function hex(name: string): Rgb {
  const value = palette.get(name);
  if (!value) throw new Error(`no colour --color-${name} in theme.css`);
  return [1, 3, 5].map((i) => parseInt(value.slice(i, i + 2), 16)) as Rgb;
}

// "secondary-50/20" is that shade at 20 % over what lies beneath it.
function colour(token: string, beneath: Rgb = hex("white")): Rgb {
  const [name, alpha] = token.split("/");
  const own = hex(name);
  if (alpha === undefined) return own;
  const a = Number(alpha) / 100;
  return own.map((c, i) => c * a + beneath[i] * (1 - a)) as Rgb;
}

function luminance([r, g, b]: Rgb): number {
  const [lr, lg, lb] = [r, g, b].map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
}

function contrastRatio(a: Rgb, b: Rgb): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Text needs 4.5:1; large text (24 px, or 18.7 px bold) and the edges and icons of controls need 3:1.
const needed = { text: 4.5, large: 3, edge: 3 } as const;
type Kind = keyof typeof needed;

interface Pair {
  where: string;
  fore: string;
  back: string;
  // What a translucent background lies on; white unless said.
  under?: string;
  kind: Kind;
}

const screenPairs: Pair[] = [
  { where: "sign-in title", fore: "secondary-900", back: "white", kind: "text" },
  { where: "sign-in error band", fore: "error-600", back: "red-50", kind: "text" },
  { where: "sign-in Go Back link", fore: "secondary-900", back: "neutral-50", kind: "text" },
  { where: "sign-in field edge when invalid", fore: "red-500", back: "white", kind: "edge" },
  { where: "field error message", fore: "red-600", back: "white", kind: "text" },
  { where: "field label when invalid", fore: "red-600", back: "white", kind: "text" },
  { where: "field description", fore: "neutral-500", back: "white", kind: "text" },
  { where: "field edge", fore: "neutral-500", back: "white", kind: "edge" },
  { where: "field placeholder", fore: "neutral-500", back: "white", kind: "text" },
  { where: "select item", fore: "neutral-500", back: "white", kind: "text" },
  { where: "select item focused", fore: "neutral-800", back: "neutral-50", kind: "text" },
  { where: "active tab label", fore: "secondary-900", back: "white", kind: "text" },
  { where: "active tab underline", fore: "secondary-900", back: "white", kind: "edge" },
  { where: "dialog description", fore: "neutral-500", back: "white", kind: "text" },
  { where: "table caption", fore: "neutral-500", back: "white", kind: "text" },
  { where: "row action on a selected row", fore: "secondary-900", back: "neutral-50", kind: "text" },
  { where: "not-found Go Home link", fore: "secondary-900", back: "neutral-50", kind: "text" },
  { where: "not-found text", fore: "neutral-800", back: "neutral-50", kind: "text" },
  { where: "landing role choice", fore: "neutral-500", back: "neutral-50", kind: "large" },
  { where: "section heading", fore: "secondary-800", back: "secondary-50/50", kind: "large" },
  { where: "navigation label", fore: "neutral-500", back: "white", kind: "text" },
  { where: "navigation label hovered", fore: "neutral-600", back: "secondary-50/10", kind: "text" },
  { where: "active navigation label", fore: "secondary-900", back: "secondary-50/20", kind: "text" },
  { where: "sign-out hovered", fore: "error-600", back: "error-50/20", kind: "text" },
  { where: "arrivals count", fore: "white", back: "warning-600", kind: "text" },
  { where: "language choice", fore: "neutral-500", back: "white", kind: "large" },
  { where: "language choice hovered", fore: "emerald-700", back: "emerald-50/20", kind: "large" },
  { where: "list warning line", fore: "warning-650", back: "neutral-50", kind: "text" },
  { where: "case flag", fore: "warning-700", back: "white", kind: "text" },
  { where: "case flag edge", fore: "warning-600", back: "white", kind: "edge" },
  { where: "stat card", fore: "secondary-700", back: "white", kind: "large" },
  { where: "stat card, light", fore: "secondary-900", back: "secondary-50", kind: "large" },
  { where: "stat card, dark", fore: "secondary-50", back: "secondary-900", kind: "large" },
  { where: "notice", fore: "neutral-600", back: "white", kind: "text" },
  { where: "notice, error", fore: "error-600", back: "error-50", kind: "text" },
  { where: "notice, success", fore: "success-700", back: "success-50", kind: "text" },
  { where: "error screen title", fore: "error-500", back: "white", kind: "large" },
  { where: "error screen link", fore: "error-500", back: "white", kind: "text" },
  { where: "chart axis labels", fore: "neutral-500", back: "white", kind: "text" },
  { where: "loading spinner", fore: "secondary-900", back: "neutral-50", kind: "edge" },
  { where: "focus ring on the page", fore: "secondary-950", back: "neutral-50", kind: "edge" },
  { where: "focus ring on a card", fore: "secondary-950", back: "white", kind: "edge" },
  { where: "focus ring's white halo on a dark fill", fore: "white", back: "neutral-700", kind: "edge" },
  { where: "focus ring's white halo on a coloured fill", fore: "white", back: "secondary-900", kind: "edge" },
];

// The look a class list gives in one state: a prefixed class ("hover:") wins over the plain one.
function look(classes: string, state: "" | "hover:" | "active:") {
  const pick = (utility: string) => {
    const plain = new RegExp(`(?:^|\\s)${utility}-([a-z]+-\\d+(?:/\\d+)?|white|black)(?=\\s|$)`);
    const stated = state && new RegExp(`(?:^|\\s)${state}${utility}-([a-z]+-\\d+(?:/\\d+)?|white|black)(?=\\s|$)`);
    return (stated && classes.match(stated)?.[1]) || classes.match(plain)?.[1];
  };
  return { text: pick("text"), bg: pick("bg"), border: pick("border") };
}

// Every variant of the kit's buttons and badges, at rest, hovered and pressed, from their own class tables.
const controlPairs: Pair[] = [];
for (const variant of buttonVariantNames) {
  for (const state of ["", "hover:", "active:"] as const) {
    const { text, bg, border } = look(buttonVariants({ variant }), state);
    const where = `button ${variant}${state && ` ${state.slice(0, -1)}`}`;
    if (!text) throw new Error(`${where} sets no text colour`);
    controlPairs.push({ where, fore: text, back: bg ?? "white", kind: "text" });
    // A button without a fill is found by its edge, or by its text when it has none.
    if (!bg && border) controlPairs.push({ where: `${where} edge`, fore: border, back: "white", kind: "edge" });
  }
}
for (const variant of badgeVariantNames) {
  const { text, bg } = look(badgeVariants({ variant }), "");
  controlPairs.push({ where: `badge ${variant}`, fore: text ?? "neutral-900", back: bg ?? "white", kind: "text" });
}

describe("colour contrast of the kit's and the screens' pairs", () => {
  it("reads the palette from the style sheet", () => {
    expect(palette.get("secondary-500")).toBe("#5cb0d2");
    expect(contrastRatio(hex("white"), hex("black"))).toBeCloseTo(21, 5);
    // The measured failure that started this: the old sign-in title on its card.
    expect(contrastRatio(hex("secondary-500"), hex("white"))).toBeCloseTo(2.44, 2);
  });

  it.each([...screenPairs, ...controlPairs])(
    "$where: $fore on $back is $kind contrast",
    ({ fore, back, under, kind }) => {
      const ground = colour(back, under ? colour(under) : undefined);
      const ratio = contrastRatio(colour(fore, ground), ground);
      expect(ratio, `${ratio.toFixed(2)}:1`).toBeGreaterThanOrEqual(needed[kind]);
    },
  );
});
