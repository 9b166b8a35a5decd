import { mergeClasses } from "../kit/theme";
import { GallerySection } from "./GallerySection";

const palettes: [string, number[]][] = [
  ["neutral", [50, 100, 150, 200, 300, 325, 350, 400, 500, 600, 700, 725, 750, 800, 900]],
  ["primary", [50, 100, 300, 500, 525, 550, 600]],
  ["secondary", [50, 100, 200, 300, 400, 500, 525, 550, 600, 700, 800, 900, 950]],
  ["error", [50, 100, 200, 300, 400, 500, 525, 550, 600, 650, 700]],
  ["warning", [50, 100, 200, 300, 400, 500, 525, 550, 600, 650, 700]],
  ["success", [50, 100, 200, 300, 400, 500, 525, 550, 600, 650, 700]],
  ["info", [50, 100, 200, 300, 400, 500, 525, 550, 600, 650, 700]],
  ["emerald", [50, 100, 200, 300, 400, 500, 525, 550, 600, 650, 700, 800]],
  ["red", [50, 100, 300, 400, 500, 600]],
];

const sizes = [
  "text-xs",
  "text-sm",
  "text-base",
  "text-lg",
  "text-xl",
  "text-2xl",
  "text-3xl",
  "text-4xl",
  "text-5xl",
  "text-7xl",
];
const weights = ["font-extralight", "font-light", "font-normal", "font-bold", "font-extrabold", "font-black"];

export function PaletteSection() {
  return (
    <GallerySection id="palettes" title="Palettes">
      <div className="flex flex-col gap-2">
        {palettes.map(([name, shades]) => (
          <div key={name} className="flex items-center gap-2">
            <span className="w-20 text-sm text-neutral-600">{name}</span>
            <div className="flex flex-wrap gap-1">
              {shades.map((shade) => (
                <div key={shade} className="flex flex-col items-center">
                  <div
                    data-swatch={`${name}-${shade}`}
                    className={mergeClasses(
                      "size-10 rounded-standard border border-neutral-200",
                      `bg-${name}-${shade}`,
                    )}
                  />
                  <span className="text-xs text-neutral-500">{shade}</span>
                </div>
              ))}
            </div>
          </div>
        ))}
      </div>
    </GallerySection>
  );
}

export function TypeSection() {
  return (
    <GallerySection id="type" title="Zain type scale and faces">
      <div className="flex flex-col gap-1 text-neutral-800">
        {sizes.map((size) => (
          <p key={size} className={size}>
            {size.replace("text-", "")} — غرفة الطوارئ Emergency room
          </p>
        ))}
      </div>
      <div data-testid="weights" className="flex flex-wrap gap-6 text-2xl text-neutral-800">
        {weights.map((weight) => (
          <span key={weight} className={weight}>
            {weight.replace("font-", "")} حالات Cases
          </span>
        ))}
      </div>
    </GallerySection>
  );
}
