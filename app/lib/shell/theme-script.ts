/**
 * The host page's pre-paint theme script: runs before any style sheet, so a
 * dark page never flashes white. Dark only while the dark-mode flag is on
 * ("1") and the stored appearance is "dark", or "system" with a dark
 * operating-system colour scheme; any failure leaves the page light.
 */
export const PRE_PAINT_THEME_SCRIPT = `(function(){try{if(localStorage.getItem("quillmere-dark-mode-on")!=="1")return;var s=JSON.parse(localStorage.getItem("quillmere-appearance")||"{}");var a=(s&&s.state&&s.state.appearance)||"system";if(a==="dark"||(a==="system"&&window.matchMedia("(prefers-color-scheme: dark)").matches))document.documentElement.dataset.mode="dark";}catch(e){}})();`;
